#pragma once

#include <QWidget>

class PageScaffold;
class QLabel;

// Stands at a location of the app whose page this version does not include, so that the location still opens
// inside its frame instead of looping through the splash. It carries the signed-in pages' scaffold: the menu
// button (drawer), the bell and the quick actions stay in reach.
class UnavailablePage : public QWidget {
    Q_OBJECT
public:
    explicit UnavailablePage(QWidget* parent = nullptr);

    PageScaffold* scaffold() const { return m_scaffold; }
    QString noticeText() const;

private:
    PageScaffold* m_scaffold = nullptr;
    QLabel* m_notice = nullptr;
    QString m_noticeText;
};
