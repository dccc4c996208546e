#include "CGameScreenBook.h"

#include "CDialogKit.h"
#include "CResourceNames.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>

CGameScreenBook::CGameScreenBook(const Book &book)
    : _info(book)
{
    _book = new QGraphicsPixmapItem(this);
    _book->setTransformationMode(Qt::SmoothTransformation);
    _book->setAcceptedMouseButtons(Qt::NoButton);
    _buttonPrevPage = CScreenWidgets::button(this, EVENT_PREV_PAGE, book.prevButton);
    _buttonMainMenu = CScreenWidgets::button(this, book.exitReport, book.exitButtonPos);
    _buttonNextPage = CScreenWidgets::button(this, EVENT_NEXT_PAGE, book.nextButton);
    for (CSimpleButton *button : { _buttonPrevPage, _buttonMainMenu, _buttonNextPage })
        connectButton(button);
}

void CGameScreenBook::loadPictures()
{
    setBackground(CScreenPictures::image(_info.background));
    CScreenPictures::setPageButtons(_buttonPrevPage, _buttonNextPage);

    const QString langID = LANG::langID();
    const int pages = LANG::isRussian() ? _info.pagesRussian : _info.pagesOther;
    _pages.clear();
    for (int page = 1; page <= pages; ++page)
        _pages.append(CScreenPictures::image(CResourceNames::bookPage(_info.pagePrefix, page, langID)));
    CScreenPictures::setButton(_buttonMainMenu, _info.exitButton, true, CScreenPictures::LOOKS_NORMAL_HOVER);

    _pageIndex = 0;
    showPage();
}

void CGameScreenBook::releasePictures()
{
    _book->setPixmap(QPixmap());
    _pages.clear();
    for (CSimpleButton *button : { _buttonPrevPage, _buttonMainMenu, _buttonNextPage })
        CScreenPictures::clearButton(button);
}

void CGameScreenBook::buttonPressed(CSimpleButton *button)
{
    const int code = button->id.toInt();
    if (code != EVENT_NEXT_PAGE && code != EVENT_PREV_PAGE) {
        reportButton(button);
        return;
    }
    CDialogKit::playSound(CDialogKit::SOUND_BOOK_SHEET);
    if (code == EVENT_NEXT_PAGE && _pageIndex + 1 < _pages.size())
        ++_pageIndex;
    else if (code == EVENT_PREV_PAGE && _pageIndex > 0)
        --_pageIndex;
    showPage();
}

void CGameScreenBook::showPage()
{
    _book->setPixmap(QPixmap::fromImage(_pages.value(_pageIndex)));
    _buttonNextPage->setVisible(_pageIndex + 1 < _pages.size());
    _buttonPrevPage->setVisible(_pageIndex > 0);
    _buttonMainMenu->setVisible(true);
}
