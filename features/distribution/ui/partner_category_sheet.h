#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

// The seven kinds of B2B partner a distributor can onboard, as tiles; a tap closes the sheet and opens the
// onboarding form of that kind.
class PartnerCategorySheet : public QWidget {
    Q_OBJECT
public:
    struct Category {
        QString key;
        QString english;
        QString arabic;
        QString icon;
        QColor tint;
    };
    static const std::vector<Category>& categories();
    // "/distributor/onboard/partner?type=<key>".
    static QString onboardingRoute(const QString& key);

    static PartnerCategorySheet* open(QWidget* anchor);

    explicit PartnerCategorySheet(QWidget* anchor);

    void choose(const QString& key);
    QSize sizeHint() const override;
    // The sheet's scroll area keeps the page at least this tall: the content's height at the width it is shown in,
    // not the layout's narrowest (and so tallest) form.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_anchor;
};
