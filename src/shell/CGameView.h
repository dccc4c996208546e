#pragma once

#include <QGraphicsView>

// The window's view of the 800 x 450 design space: the scene is scaled to the window
// with its aspect kept, and the rest of the window is letterboxed in black. Closing the
// window is the platform's exit request: once the client engine has taken it over, the
// window stays until the engine's own way out ends the program.
class CGameView : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;
    static constexpr int MINIMUM_WIDTH = 480;
    static constexpr int MINIMUM_HEIGHT = 270;

    explicit CGameView(QGraphicsScene *scene, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fitDesignSpace();
};
