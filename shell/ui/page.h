#pragma once

#include <QWidget>

#include <functional>

// Base of every screen. A page sets all its user-visible texts in retranslate(): call it once at the end of the
// constructor; it runs again on every language change, so the page keeps its state and input and only its
// texts change (the layout direction flips app-wide by itself).
//
//   LeadFormScreen::LeadFormScreen() { buildLayout(); retranslate(); }
//   void LeadFormScreen::retranslate() { m_title->setText(tr2("New Lead", "عميل جديد")); }
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr);

protected:
    virtual void retranslate() = 0;
};

// The same for widgets that are not pages (sheets, dialogs, kit pieces): runs fn now and on every language
// change for as long as owner lives.
void bindRetranslate(QObject* owner, std::function<void()> fn);
