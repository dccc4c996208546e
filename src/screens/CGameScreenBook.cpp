/*
 * Shows a book of page pictures, set up by the Book record passed in. loadPictures fills the
 * widgets and opens the first page, and releasePictures drops the pictures again. buttonPressed
 * turns pages within the book and hands other buttons to reportButton. The page index counts from
 * 0, and showPage alone turns it into a picture and visible buttons.
 */
#include "CGameScreenBook.h"

#include "CDialogKit.h"
#include "CResourceNames.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "LANG.h"

CGameScreenBook::CGameScreenBook(const Book &book)
    : _info(book)
{
    _book = new CShownPicture(this);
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

    // The two language versions may differ in length, so the count is chosen again at each load.
    _pageCount = LANG::isRussian() ? _info.pagesRussian : _info.pagesOther;
    CScreenPictures::setButton(_buttonMainMenu, _info.exitButton, true, CScreenPictures::LOOKS_NORMAL_HOVER);

    _pageIndex = 0;
    showPage();
}

void CGameScreenBook::releasePictures()
{
    _book->setPicture(QImage());
    _page = QImage();
    // With a count of 0 showPage yields an empty picture until the next load.
    _pageCount = 0;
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
    const int before = _pageIndex;
    // In a book of 3 pages the index moves from 0 to 2 and stops there, since 2 + 1 is not below
    // 3.
    if (code == EVENT_NEXT_PAGE && _pageIndex + 1 < _pageCount)
        ++_pageIndex;
    else if (code == EVENT_PREV_PAGE && _pageIndex > 0)
        --_pageIndex;
    if (_pageIndex != before)
        showPage();
}

void CGameScreenBook::showPage()
{
    // Page names count from 1, so index 0 asks for page 1.
    _page = _pageIndex < _pageCount
        ? CScreenPictures::image(CResourceNames::bookPage(_info.pagePrefix, _pageIndex + 1, LANG::langID()))
        : QImage();
    _book->setPicture(_page);
    // Each turning button shows only when there is a page on its side; a book of one page shows
    // neither.
    _buttonNextPage->setVisible(_pageIndex + 1 < _pageCount);
    _buttonPrevPage->setVisible(_pageIndex > 0);
    _buttonMainMenu->setVisible(true);
}
