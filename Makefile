# The two commands that set up a fresh Debian 12 machine:
#   make run   installs what is missing, builds in Release and starts the game
#   make test  installs what is missing, builds and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench fuzz clean

deps:
	@scripts/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/kestrum

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*Bench; do echo "== $$b"; $$b; done

fuzz: deps
	scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
