#pragma once

#include "core/theme/color_scheme.h"
#include "shell/home/nav_item.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;
class QVariantAnimation;

// A navigation item as a button: its item, whether it is the current page's, and the colours it paints in.
class NavItemButton : public QAbstractButton {
    Q_OBJECT
public:
    // Shows the item's label (also its accessible name) in the given weight and size.
    NavItemButton(const NavItem& item, bool selected, const ColorScheme& colors, int fontSize, int fontWeight,
                  QWidget* parent);
    bool isSelectedItem() const { return m_selected; }
    // The selected look comes in over 200 ms (the chip's fill, the pill's width): 0 to 1, 1 once in place.
    static constexpr int kSelectMs = 200;
    qreal selectionProgress() const { return m_selected ? m_progress : 0.0; }
    QVariantAnimation* selectionAnimation() const { return m_animation; }

protected:
    NavItem m_item;
    bool m_selected;
    ColorScheme m_colors;
    qreal m_progress = 1.0;
    QVariantAnimation* m_animation = nullptr;
};

// One chip of the wide header bar: icon and label, filled when selected.
class NavChip : public NavItemButton {
    Q_OBJECT
public:
    NavChip(const NavItem& item, bool selected, const ColorScheme& colors, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The wide layout's header bar (64 px): hub mark, product title and the items as a scrolling row.
class ShellTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 64;

    ShellTopBar(const ColorScheme& colors, bool light, QWidget* parent = nullptr);
    void setItems(const std::vector<NavItem>& items, int selectedIndex);
    void setTitle(const QString& title);
    const std::vector<NavChip*>& chips() const { return m_chips; }

signals:
    void itemSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme m_colors;
    bool m_light;
    QLabel* m_title = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    std::vector<NavChip*> m_chips;
};

// One column of the narrow layout's bottom bar: a pill with the icon over a one-line label.
class NavStripButton : public NavItemButton {
    Q_OBJECT
public:
    NavStripButton(const NavItem& item, bool selected, const ColorScheme& colors, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {64, 62}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The narrow layout's bottom bar (62 px); the items share its width equally.
class NavItemStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 62;

    NavItemStrip(const ColorScheme& colors, bool light, QWidget* parent = nullptr);
    void setItems(const std::vector<NavItem>& items, int selectedIndex);
    const std::vector<NavStripButton*>& buttons() const { return m_buttons; }

signals:
    void itemSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme m_colors;
    bool m_light;
    QHBoxLayout* m_layout = nullptr;
    std::vector<NavStripButton*> m_buttons;
};
