#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QGraphicsOpacityEffect;
class QTimer;
class QVBoxLayout;

// A short list whose rows slide up 50 px and fade in one after another when it first shows (375 ms each, row i
// starting i x 62 ms later); rows added afterwards appear at once. 12 px between rows, 16 px around them. It is
// as tall as its rows: put it in the page's scroll area. For long record lists use a QListView with a model.
//   auto* list = new StaggeredList(facilities.size(), [&](int i) { return new HoverCard(facilityRow(i)); });
class StaggeredList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 375;
    static constexpr int kStepMs = 62;
    static constexpr int kSlidePx = 50;

    using ItemBuilder = std::function<QWidget*(int index)>;

    // How the rows enter and sit; the defaults are the list's usual look.
    struct Entrance {
        int durationMs = kEntranceMs;
        int stepMs = kStepMs;
        int slidePx = kSlidePx;
        int spacing = 12;
        int padding = 16;
    };

    StaggeredList(int itemCount, ItemBuilder itemBuilder, QWidget* parent = nullptr);
    StaggeredList(int itemCount, ItemBuilder itemBuilder, Entrance entrance, QWidget* parent = nullptr);

    // Appends a row after the first frame (it does not animate).
    void appendItem(QWidget* row);
    int itemCount() const { return static_cast<int>(m_rows.size()); }
    QWidget* item(int index) const;
    // Shows or hides a row together with its place in the list (a hidden row leaves no gap).
    void setItemVisible(int index, bool visible);
    const Entrance& entrance() const { return m_entrance; }
    // When row i starts its entrance, in ms after the first show.
    static int entranceDelayMs(int index) { return index * kStepMs; }
    // Whether the entrance animation still runs.
    bool isAnimating() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QWidget* slot;  // keeps the row's place in the layout while the row moves inside it
        QWidget* row;
        QGraphicsOpacityEffect* fade = nullptr;
        bool animates = false;
    };
    void addRow(QWidget* row, bool animates);
    void tick();

    QVBoxLayout* m_layout;
    std::vector<Row> m_rows;
    QTimer* m_tick;
    QElapsedTimer m_clock;
    Entrance m_entrance;
    bool m_shown = false;
};
