#pragma once

#include "features/supervision/state/dossier_controller.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class PrimaryAppBar;
class QColor;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// A label of the dossier pages: word-wrapped, at the leading edge, in the given font and colour.
QLabel* dossierLabel(const QString& text, int size, int weight, const QString& color, QWidget* parent);
// A figure over its caption, both centred; the number is drawn in color at numberSize, and the two are spacing
// apart (-1: the style's spacing).
QWidget* dossierFigure(qint64 value, const QString& label, const QColor& color, int numberSize, int spacing,
                       QWidget* parent);
// A box whose background is drawn by the style "#name { style }".
QWidget* dossierBox(const QString& name, const QString& style, QWidget* parent);

// What the 360° dossier pages have in common: the back bar with its refresh action, and a body that shows a
// skeleton while the page's dossier loads, a notice when there is none, or the dossier's page in a scroll area.
// The shared dossier slot holds one dossier at a time, so a page shown again after another dossier took the
// slot loads its own once more. A subclass says which dossier is its own and builds its page.
class DossierScreenFrame : public Page {
    Q_OBJECT
  public:
    ~DossierScreenFrame() override;

    // Loads this page's dossier again; ends with the load.
    QCoro::Task<void> reload();

    const std::shared_ptr<DossierController>& controller() const { return m_controller; }
    QToolButton* refreshButton() const { return m_refresh; }
    // "skeleton", "unavailable" or "dossier".
    QString shownBody() const;
    // Null while no dossier is shown.
    QWidget* page() const { return m_pageContent; }

  protected:
    // The object names of the frame's parts start with namePrefix ("…Refresh", "…Unavailable", "…Scroll").
    DossierScreenFrame(const QString& namePrefix, QWidget* parent);

    void showEvent(QShowEvent* event) override;

    // Whether the route gave an id to load.
    virtual bool hasSubject() const = 0;
    // Whether state holds the dossier of this page's id.
    virtual bool holdsDossier(const DossierState& state) const = 0;
    // Asks for this page's dossier; called only with an id.
    virtual QCoro::Task<void> loadDossier() = 0;
    // Builds the page from the dossier state holds, unless it is the one already shown.
    virtual void presentDossier(const DossierState& state) = 0;
    // Tells of the state's new messages once a change is rendered; the frame itself tells none.
    virtual void showMessages(const DossierState& previous, const DossierState& current);
    // The watch over the shared slot's texts, for a page that tells them: a page beneath another dossier tells
    // only what its own loads and operations answer.
    StateMessageWatch& messages() { return *m_messages; }

    // Sets the texts of the frame in the language in force.
    void retranslateFrame(const QString& title, const QString& unavailable);
    // Shows content as the page, dropping the one before.
    void setPage(QWidget* content);
    // The first render, once the subclass is built.
    void renderCurrent();

  private:
    void render(const DossierState& state);

    std::shared_ptr<DossierController> m_controller;
    std::optional<StateMessageWatch> m_messages;
    bool m_firstShown = false;

    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_unavailable = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_pageContent = nullptr;
};
