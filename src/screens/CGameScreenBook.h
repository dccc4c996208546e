#pragma once

#include "CGameScreenObject.h"

#include <QImage>
#include <QList>
#include <QPointF>

class CSimpleButton;
class CShownPicture;

// A book of full-size pictures shown one page at a time, with the words of every page
// drawn into its picture in each language. The next and previous buttons turn the pages
// with a page sound and report nothing; the exit button reports the book's exit code.
// Only the page on show is held, decoded when it is turned to, and nothing while the book
// is hidden (a whole book of full-size pages would hold tens of megabytes for one look);
// every showing opens it at page 1.
class CGameScreenBook : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int EVENT_NEXT_PAGE = 1001;
    static constexpr int EVENT_PREV_PAGE = 1002;

    struct Book
    {
        QString background;
        QString pagePrefix;
        int pagesRussian;
        int pagesOther;
        QString exitButton; // stem of the exit button's pictures
        int exitReport;
        QPointF prevButton, exitButtonPos, nextButton;
    };

    int pageIndex() const { return _pageIndex; }
    int pageCount() const { return _pageCount; }
    QImage page() const { return _page; }
    CSimpleButton *buttonNextPage() const { return _buttonNextPage; }
    CSimpleButton *buttonPrevPage() const { return _buttonPrevPage; }
    CSimpleButton *buttonExit() const { return _buttonMainMenu; }
    const Book &book() const { return _info; }

protected:
    explicit CGameScreenBook(const Book &book);

    void loadPictures() override;
    void releasePictures() override;
    void buttonPressed(CSimpleButton *button) override;

private:
    void showPage();

    Book _info;
    CShownPicture *_book = nullptr;
    QImage _page;
    int _pageCount = 0; // while shown
    int _pageIndex = 0;
    CSimpleButton *_buttonMainMenu = nullptr;
    CSimpleButton *_buttonNextPage = nullptr;
    CSimpleButton *_buttonPrevPage = nullptr;
};
