// Renders the shared UI kit in both languages to PNG files, on the offscreen platform:
//   gallery [output folder]            (default: gallery_png beside the program)
//   gallery --render-logos <folder>     rasterises assets/logos/*.svg to PNG beside them
#include "core/l10n/bilingual.h"
#include "core/l10n/locale_controller.h"
#include "core/network/api_client.h"
#include "core/theme/app_theme.h"
#include "core/theme/asset_paths.h"
#include "core/theme/root_app.h"
#include "core/theme/text_styles.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/caption_strip.h"
#include "shell/ui/card.h"
#include "shell/ui/chip.h"
#include "shell/ui/country_picker_list.h"
#include "shell/ui/drawer_host.h"
#include "shell/ui/expansion_tile.h"
#include "shell/ui/form_field.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/hover_card.h"
#include "shell/ui/icons.h"
#include "shell/ui/lottie_view.h"
#include "shell/ui/network_image.h"
#include "shell/ui/progress_ring.h"
#include "shell/ui/refresh_action.h"
#include "shell/ui/skeleton.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/clinical_field_picker_sheet.h"
#include "shell/ui/staggered_list.h"
#include "shell/ui/toggle_switch.h"
#include "core/storage/session_store.h"
#include "tests/support/fake_rest_service.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Runs the event loop for at least the given time, so timers, animations and replies move on in
// real time without app.exec(). The body runs before the clock is tested, so even zero handles the
// pending events once.
void pump(int ms = 50) {
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (clock.elapsed() < ms);
}

// Pumps first so that pending layout and paint work is done before the picture is taken. grab()
// paints the widget with its children, so an overlay shows up only if it is a child of the widget
// passed in.
bool save(QWidget* widget, const QString& dir, const QString& name) {
    pump();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = widget->grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    setTextStyle(label, TextStyle::titleMedium);
    return label;
}

// The muted colour is copied into the label's palette when it is built, so the theme must be
// applied beforehand and a later change of theme does not reach the label.
QLabel* body(const QString& text, QWidget* parent, bool muted = false) {
    auto* label = new QLabel(text, parent);
    setTextStyle(label, TextStyle::bodyMedium);
    label->setWordWrap(true);
    if (muted) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, appTheme().colors.onSurfaceVariant);
        label->setPalette(pal);
    }
    return label;
}

// A null variant leaves the dynamic property unset, which gives the button its default look.
QPushButton* button(const QString& text, const char* variant, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    if (variant) b->setProperty("variant", QString::fromLatin1(variant));
    return b;
}

// A page frame: app bar on top and a padded column below.
struct Frame {
    // Has no parent: whoever receives it must delete it, and the bar, the column and the widgets
    // in them go with it.
    QWidget* root;
    QVBoxLayout* column;
    AppBar* bar;
};

// Two nested layouts are needed because the app bar runs from edge to edge while the content is
// padded: the outer one has no margins, the inner one carries them.
Frame makeFrame(const QString& title, QSize size) {
    auto* root = new QWidget;
    root->setAutoFillBackground(true);
    root->resize(size);
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new AppBar(root);
    bar->setTitle(title);
    bar->setBackVisible(true);
    outer->addWidget(bar);
    auto* inner = new QWidget(root);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    // The stretch gives the content all the height left below the bar.
    outer->addWidget(inner, 1);
    return {root, column, bar};
}

// Lays the widgets out on a two-column grid, mostly a heading row followed by a content row that
// span both columns. Row numbers are written by hand, so a section added in the middle means
// renumbering those after it. Texts are fixed in the current language as the widgets are built, so
// the sheet is built anew for each language.
QWidget* kitSheet(std::shared_ptr<GeographyController> geography) {
    Frame f = makeFrame(tr2("Shared UI kit", "مكونات الواجهة المشتركة"), QSize(1180, 1500));
    // The refresh has nothing to load; co_return makes the lambda a coroutine that finishes at
    // once.
    f.bar->addAction(addRefreshAffordance(f.root, []() -> QCoro::Task<void> { co_return; }));
    auto* badgeHolder = new QToolButton(f.root);
    badgeHolder->setIcon(kitIcon(KitIcon::info, appTheme().colors.onSurfaceVariant));
    f.bar->addAction(badgeHolder);
    auto* count = new Badge(f.root);
    count->setCount(7);
    f.bar->addAction(count);

    auto* caption = new CaptionStrip(f.root);
    caption->setTitle(QStringLiteral("ترلون | Trellon CRM"));
    f.column->addWidget(caption);
    // A second strip with the dark setting off, so both looks can be compared in one picture.
    auto* lightCaption = new CaptionStrip(f.root);
    lightCaption->setDark(false);
    f.column->addWidget(lightCaption);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    // Layouts such as the button row are created without a parent and are adopted when added here
    // or to the grid, which in turn makes their widgets children of the frame's inner widget.
    f.column->addLayout(grid);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(button(tr2("Save", "حفظ"), nullptr, f.root));
    buttons->addWidget(button(tr2("Cancel", "إلغاء"), "outlined", f.root));
    buttons->addWidget(button(tr2("Details", "التفاصيل"), "text", f.root));
    buttons->addWidget(button(tr2("Filter", "تصفية"), "tonal", f.root));
    buttons->addWidget(button(tr2("Convert", "تحويل"), "success", f.root));
    buttons->addWidget(button(tr2("Delete", "حذف"), "danger", f.root));
    auto* disabled = button(tr2("Disabled", "معطل"), nullptr, f.root);
    // The disabled look has to be set by hand, since a still picture shows one state for each
    // widget.
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    buttons->addStretch();
    grid->addWidget(heading(tr2("Buttons", "الأزرار"), f.root), 0, 0, 1, 2);
    grid->addLayout(buttons, 1, 0, 1, 2);

    // Chips, segments, badges, switches.
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto* hot = new Chip(tr2("Hot leads", "عملاء ساخنون"), true, f.root);
    hot->setChecked(true);
    chips->addWidget(hot);
    chips->addWidget(new Chip(tr2("Clinics", "العيادات"), true, f.root));
    chips->addWidget(new Chip(tr2("Pharmacies", "الصيدليات"), true, f.root));
    auto* off = new Chip(tr2("Archived", "مؤرشف"), true, f.root);
    off->setEnabled(false);
    chips->addWidget(off);
    chips->addSpacing(16);
    // A button group is exclusive by default, so only one of the three segments can be checked.
    // The group is not a widget and no layout adopts it, so the root is given as its parent to
    // free it.
    auto* group = new QButtonGroup(f.root);
    for (const QString& s : {tr2("Day", "يوم"), tr2("Week", "أسبوع"), tr2("Month", "شهر")}) {
        auto* seg = new QPushButton(s, f.root);
        seg->setProperty("segment", true);
        seg->setCheckable(true);
        group->addButton(seg);
        chips->addWidget(seg);
    }
    // Buttons come back in the order they were added, so index 1 is the "Week" segment.
    group->buttons().at(1)->setChecked(true);
    chips->addSpacing(16);
    auto* dot = new Badge(f.root);
    dot->setDot(true);
    chips->addWidget(dot);
    auto* big = new Badge(f.root);
    // A three-digit count, beside the single digit in the app bar, shows how the badge copes with
    // a wide number.
    big->setCount(120);
    chips->addWidget(big);
    chips->addSpacing(16);
    auto* on = new ToggleSwitch(f.root);
    on->setChecked(true);
    chips->addWidget(on);
    chips->addWidget(new ToggleSwitch(f.root));
    chips->addStretch();
    grid->addWidget(heading(tr2("Chips, segments, badges, switches", "الرقائق والأقسام والشارات والمفاتيح"), f.root), 2, 0, 1, 2);
    grid->addLayout(chips, 3, 0, 1, 2);

    // Cards.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    auto* card = new Card(f.root);
    card->contentLayout()->addWidget(heading(tr2("Al Amal Pharmacy", "صيدلية الأمل"), card));
    card->contentLayout()->addWidget(body(tr2("Sanaa · Hadda · ", "صنعاء · حدة · ") + ltr(QStringLiteral("+967 777 123 456")), card, true));
    // The three cards share the row with the same stretch factor, so none is favoured when spare
    // width is handed out.
    cards->addWidget(card, 1);
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(16, 16, 16, 16);
    cl->addWidget(heading(tr2("Hover card (lifted)", "بطاقة التحويم (مرفوعة)"), content));
    cl->addWidget(body(tr2("Total sales: ", "إجمالي المبيعات: ") + ltr(QStringLiteral("1,250,000 YER")), content, true));
    auto* hover = new HoverCard(content, [] {}, {}, f.root);
    cards->addWidget(hover, 1);
    auto* tileBody = new QWidget;
    auto* tl = new QVBoxLayout(tileBody);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(body(tr2("Visits this week, routes, samples and the car stock.",
                           "زيارات هذا الأسبوع والمسارات والعينات ومخزون السيارة."), tileBody, true));
    auto* tile = new ExpansionTile(tileBody, f.root);
    tile->setTitle(tr2("Expansion tile", "قسم قابل للطي"));
    tile->setSubtitle(tr2("Tap to fold", "اضغط للطي"));
    // Opened so that the body is part of the picture and not just the title.
    tile->setExpanded(true);
    cards->addWidget(tile, 1);
    grid->addWidget(heading(tr2("Cards", "البطاقات"), f.root), 4, 0, 1, 2);
    grid->addLayout(cards, 5, 0, 1, 2);

    // Loading states and animations.
    auto* loading = new QHBoxLayout;
    loading->setSpacing(16);
    auto* skeleton = new SkeletonList(3, f.root);
    // Held to a fixed width so that the placeholder rows leave room for the four animations beside
    // them.
    skeleton->setFixedWidth(300);
    loading->addWidget(skeleton);
    for (const char* file : {"animations/satellite_searching.json", "animations/empty_pipeline.json",
                             "animations/success_check.json", "animations/pulse_loading.json"}) {
        auto* lottie = new LottieView(QString::fromLatin1(file), 130, f.root);
        // Shows one chosen frame two thirds of the way in, so the picture does not depend on
        // timing. The product is taken before the division: 90 frames give 180 / 3 = 60, whereas 2
        // / 3 on its own would be zero in whole numbers.
        lottie->showFrame(lottie->frameCount() * 2 / 3);
        auto* col = new QVBoxLayout;
        col->addWidget(lottie, 0, Qt::AlignHCenter);
        // The caption is the file name up to its first dot, such as "pulse_loading"; only the text
        // of the path is used, so the file need not exist on disk.
        auto* name = body(QFileInfo(QString::fromLatin1(file)).baseName(), f.root, true);
        name->setAlignment(Qt::AlignHCenter);
        col->addWidget(name);
        loading->addLayout(col);
    }
    auto* misc = new QVBoxLayout;
    misc->addWidget(new ProgressRing(36, f.root));
    auto* bar = new QProgressBar(f.root);
    bar->setValue(62);
    bar->setFixedWidth(140);
    misc->addWidget(bar);
    // No picture is requested for it, so the sheet shows what the widget draws with nothing
    // loaded.
    auto* image = new NetworkImage(QSize(64, 64), f.root);
    image->setCircle(true);
    misc->addWidget(image);
    loading->addLayout(misc);
    loading->addStretch();
    grid->addWidget(heading(tr2("Loading, animations, images", "التحميل والرسوم المتحركة والصور"), f.root), 6, 0, 1, 2);
    grid->addLayout(loading, 7, 0, 1, 2);

    // Lists and tables (model/view).
    auto* tabs = new QTabBar(f.root);
    tabs->addTab(tr2("Leads", "العملاء"));
    tabs->addTab(tr2("Visits", "الزيارات"));
    tabs->addTab(tr2("Campaigns", "الحملات"));
    grid->addWidget(heading(tr2("Tabs, list and table", "التبويبات والقائمة والجدول"), f.root), 8, 0, 1, 2);
    // Leading follows the layout direction, so the tabs sit at the left in English and at the
    // right in Arabic.
    grid->addWidget(tabs, 9, 0, 1, 2, Qt::AlignLeading);
    auto* list = new QListWidget(f.root);
    for (const QString& row : {tr2("Dr. Ali Saleh — Cardiology", "د. علي صالح — أمراض القلب"),
                               tr2("Al Noor Laboratory", "مختبر النور"), tr2("Taiz Central Hospital", "مستشفى تعز المركزي")}) {
        list->addItem(row);
    }
    // Selects the middle row so that the selected and the plain look appear together; the table
    // does the same with its first row.
    list->setCurrentRow(1);
    list->setFixedHeight(150);
    grid->addWidget(list, 10, 0);
    // A view does not take ownership of its model, so the root is made the parent. The items
    // themselves belong to the model once set.
    auto* model = new QStandardItemModel(3, 3, f.root);
    model->setHorizontalHeaderLabels({tr2("Partner", "الشريك"), tr2("Orders", "الطلبات"), tr2("Total", "الإجمالي")});
    const QStringList names = {tr2("Aden Pharma", "عدن فارما"), tr2("Sanaa Medical", "صنعاء الطبية"), tr2("Ibb Clinic", "عيادة إب")};
    // Orders come out as 12, 19 and 26, totals as 150000, 300000 and 450000, so each row is easy
    // to tell apart.
    for (int r = 0; r < 3; ++r) {
        model->setItem(r, 0, new QStandardItem(names[r]));
        model->setItem(r, 1, new QStandardItem(QString::number(12 + r * 7)));
        model->setItem(r, 2, new QStandardItem(ltr(QString::number(150000 * (r + 1)) + QStringLiteral(" YER"))));
    }
    auto* table = new QTableView(f.root);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(48);
    table->selectRow(0);
    // Three rows of 48 take 144, which leaves 56 for the header and the frame, so the rows fit
    // without scrolling.
    table->setFixedHeight(200);
    grid->addWidget(table, 10, 1);

    // Staggered list.
    grid->addWidget(heading(tr2("Staggered list", "قائمة متتابعة"), f.root), 11, 0, 1, 2);
    // The list calls the builder with an index that counts from zero, hence the + 1 in the visible
    // number.
    auto* staggered = new StaggeredList(3, [](int i) {
        auto* row = new QWidget;
        auto* l = new QVBoxLayout(row);
        l->setContentsMargins(16, 12, 16, 12);
        l->addWidget(body(tr2("Facility ", "منشأة ") + ltr(QString::number(i + 1)), row));
        return new HoverCard(row);
    });
    grid->addWidget(staggered, 12, 0, 1, 2);

    // Geography.
    grid->addWidget(heading(tr2("Geography selector", "محدد المنطقة الجغرافية"), f.root), 13, 0, 1, 2);
    // Id 1 is the first governorate that main's local service returns, so the box has a matching
    // entry once the list arrives. If the ids there change, this one and the form's must follow.
    auto* geo = new GeographySelector({.initialGovernorateId = 1}, geography, f.root);
    grid->addWidget(geo, 14, 0, 1, 2);
    // Takes up the spare height, so the sections stay together at the top instead of spreading
    // over the page.
    f.column->addStretch();
    return f.root;
}

// Shows one form with its controls in different states: filled, empty with an error, and empty
// with a hint. Like the kit sheet, it returns a root that the caller deletes.
QWidget* sampleForm(std::shared_ptr<GeographyController> geography) {
    Frame f = makeFrame(tr2("New Target Lead", "عميل مستهدف جديد"), QSize(760, 1040));
    auto* name = new QLineEdit(f.root);
    name->setText(tr2("Al Amal Pharmacy", "صيدلية الأمل"));
    auto* nameField = new FormField(name, f.root);
    nameField->setLabel(tr2("Facility name", "اسم المنشأة"));
    f.column->addWidget(nameField);
    auto* phone = new QLineEdit(f.root);
    phone->setPlaceholderText(QStringLiteral("+967 7XX XXX XXX"));
    // Phone numbers read from left to right in both languages, so this field does not take on the
    // page's Arabic direction.
    phone->setLayoutDirection(Qt::LeftToRight);
    auto* phoneField = new FormField(phone, f.root);
    phoneField->setLabel(tr2("Phone", "رقم الهاتف"));
    phoneField->setError(QStringLiteral("Required"));
    f.column->addWidget(phoneField);
    auto* type = new QComboBox(f.root);
    type->addItems({tr2("Clinic", "عيادة"), tr2("Pharmacy", "صيدلية"), tr2("Laboratory", "مختبر")});
    auto* typeField = new FormField(type, f.root);
    typeField->setLabel(tr2("Facility type", "نوع المنشأة"));
    f.column->addWidget(typeField);
    auto* notes = new QPlainTextEdit(f.root);
    notes->setPlaceholderText(tr2("Notes about the visit...", "ملاحظات حول الزيارة..."));
    notes->setFixedHeight(96);
    auto* notesField = new FormField(notes, f.root);
    notesField->setLabel(tr2("Notes", "ملاحظات"));
    f.column->addWidget(notesField);
    // Starts from another governorate than the kit sheet, id 2 (Aden), through the same
    // controller.
    auto* geo = new GeographySelector({.initialGovernorateId = 2}, geography, f.root);
    f.column->addWidget(geo);
    auto* checks = new QHBoxLayout;
    auto* check = new QCheckBox(tr2("Hot lead", "عميل ساخن"), f.root);
    check->setChecked(true);
    checks->addWidget(check);
    checks->addWidget(new QCheckBox(tr2("Needs samples", "يحتاج عينات"), f.root));
    // Radio buttons under the same parent exclude each other, so "Morning" and "Evening" form a
    // pair without a button group. The check boxes beside them stay independent.
    auto* radio = new QRadioButton(tr2("Morning", "صباحاً"), f.root);
    radio->setChecked(true);
    checks->addWidget(radio);
    checks->addWidget(new QRadioButton(tr2("Evening", "مساءً"), f.root));
    checks->addStretch();
    f.column->addLayout(checks);
    auto* actions = new QHBoxLayout;
    // The stretch comes before the buttons, which pushes them to the end edge: right in English,
    // left in Arabic.
    actions->addStretch();
    actions->addWidget(button(tr2("Cancel", "إلغاء"), "outlined", f.root));
    actions->addWidget(button(tr2("Create Lead", "إنشاء العميل"), nullptr, f.root));
    f.column->addLayout(actions);
    f.column->addStretch();
    return f.root;
}

// The page behind the snack bars, sheets and drawer; three cards give it enough content to show
// how an overlay covers or dims it.
QWidget* backdrop(const QString& title) {
    Frame f = makeFrame(title, QSize(900, 640));
    for (int i = 0; i < 3; ++i) {
        auto* card = new Card(f.root);
        card->contentLayout()->addWidget(heading(tr2("Campaign ", "حملة ") + ltr(QString::number(i + 1)), card));
        card->contentLayout()->addWidget(body(tr2("Leads, visits and conversions.", "العملاء والزيارات والتحويلات."), card, true));
        // A figure at the end edge, so the page stays readable beside an open drawer (which covers the start).
        auto* figure = body(ltr(QString::number(125000 * (i + 1)) + QStringLiteral(" YER")), card);
        // Qt mirrors left and right alignment in a right-to-left layout. AlignAbsolute turns that
        // off, so the side is picked here by hand: left for Arabic, right for English, which is
        // the end edge in both.
        figure->setAlignment(Qt::AlignAbsolute | (isArabic() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        card->contentLayout()->addWidget(figure);
        f.column->addWidget(card);
    }
    f.column->addStretch();
    return f.root;
}

// Writes eight pictures for one language, so a full run gives sixteen. Each page is built, shown,
// given time to settle, saved and deleted before the next one. The overlays share one page, so
// each must be gone before the next picture is taken.
void renderLanguage(const QString& language, const QString& dir, std::shared_ptr<GeographyController> geography) {
    // The language has to be in place before any page is built, because tr2() picks its text at
    // that moment. waitFor() blocks until the coroutine is done, and the pump after it lets queued
    // change events be delivered.
    QCoro::waitFor(LocaleController::instance().setLanguage(language));
    pump();
    // Puts the language in the file name, as in gallery_en_kit.png, so the second run does not
    // overwrite the first.
    const QString p = QStringLiteral("gallery_") + language + QStringLiteral("_");

    auto* kit = kitSheet(geography);
    kit->show();
    pump(1200);  // staggered rows in, geography lists loaded
    save(kit, dir, p + QStringLiteral("kit"));
    delete kit;

    auto* form = sampleForm(geography);
    form->show();
    pump(300);
    save(form, dir, p + QStringLiteral("form"));
    delete form;

    auto* page = backdrop(tr2("Snack bars", "الرسائل العائمة"));
    page->show();
    // Needs no pump of its own: save() runs the event loop for 50 ms before it takes the picture.
    SnackBar::showError(page, tr2("Failed to create lead target.", "تعذر إنشاء العميل المستهدف."));
    save(page, dir, p + QStringLiteral("snack_error"));
    SnackBar::showSuccess(page, tr2("Target Lead Created Successfully!", "تم إنشاء العميل المستهدف بنجاح!"));
    save(page, dir, p + QStringLiteral("snack_success"));
    SnackBar::show(page, tr2("Offline Mode: Lead saved locally.", "وضع عدم الاتصال: تم حفظ العميل محلياً."));
    save(page, dir, p + QStringLiteral("snack_info"));
    // Clears the last message so that it does not show in the sheet pictures that follow.
    SnackBar::current(page)->dismiss();

    auto* sheet = BottomSheet::open(page, new CountryPickerList);
    // Opening is animated, so the sheet gets time to reach its final place; a picture taken at
    // once could catch it halfway.
    pump(400);
    save(page, dir, p + QStringLiteral("sheet_country"));
    sheet->close();

    // Each value carries both languages in one string, and the picker is told by a flag whether
    // this run is Arabic.
    SpecialtyMap specialties = {{"cardiology", "Cardiology / أمراض القلب"},
                                {"family_medicine", "Family Medicine / طب الأسرة"},
                                {"pediatrics", "Pediatrics / طب الأطفال"},
                                {"dermatology", "Dermatology / الأمراض الجلدية"},
                                {"orthopedics", "Orthopedics / العظام"}};
    auto* specialty = new SpecialtyPickerSheet(specialties, language == QLatin1String("ar"),
                                               QStringLiteral("Search specialties..."));
    auto* spSheet = BottomSheet::open(page, specialty, {.fullHeight = true, .transparent = true});
    // This wait also covers the country sheet closed just before, which has to leave the page
    // before the next picture.
    pump(400);
    save(page, dir, p + QStringLiteral("sheet_specialty"));
    spSheet->close();

    auto* drawerContent = new QWidget;
    auto* dl = new QVBoxLayout(drawerContent);
    dl->setContentsMargins(20, 24, 20, 24);
    dl->addWidget(heading(tr2("Dr. Ali Saleh", "د. علي صالح"), drawerContent));
    // A role code, shown as it is in both languages and therefore not passed through tr2().
    dl->addWidget(body(QStringLiteral("MED_REP"), drawerContent, true));
    for (const QString& item : {tr2("Dashboard", "الرئيسية"), tr2("Pipeline", "المسار"), tr2("Sign Out", "تسجيل الخروج")}) {
        dl->addWidget(button(item, "text", drawerContent));
    }
    dl->addStretch();
    auto* drawer = DrawerHost::open(page, drawerContent);
    pump(400);
    save(page, dir, p + QStringLiteral("drawer"));
    drawer->close();
    // Lets the drawer finish closing while the page it lies on still exists; the page is deleted
    // directly on the next line.
    pump(300);
    delete page;
}

// Goes on after a failure so that one bad file does not hold up the others. Returns 0 only if all
// three pictures were rendered and saved, otherwise 1, and main passes this on as the exit code.
int renderLogos(const QString& folder) {
    int failures = 0;
    // Only the first entry names its type; the others take it from there. The number is the width
    // of the PNG in pixels.
    for (const auto& [svg, width] : {std::pair{"logo", 480}, {"logo_white", 480}, {"splash", 1920}}) {
        QSvgRenderer renderer(folder + QLatin1Char('/') + QString::fromLatin1(svg) + QStringLiteral(".svg"));
        // A missing or unreadable SVG counts as a failure and is skipped, since it has no usable
        // size to scale.
        if (!renderer.isValid()) {
            ++failures;
            continue;
        }
        // Fits the drawing into a box so tall that in practice the width decides and the height
        // follows from the proportions: a 240 by 80 drawing at width 480 becomes 480 by 160.
        const QSize size = renderer.defaultSize().scaled(width, 10000, Qt::KeepAspectRatio);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared first; the transparent fill
        // also keeps the background see-through in the PNG.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Painting has to be finished before the image is saved, while the painter would otherwise
        // stay active until the end of the loop body.
        painter.end();
        const QString out = folder + QLatin1Char('/') + QString::fromLatin1(svg) + QStringLiteral(".png");
        if (!image.save(out, "PNG")) ++failures;
        std::printf("wrote %s\n", qPrintable(out));
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is built, because the platform plugin is chosen in its
    // constructor. A value already set in the environment is kept, so the gallery can also be run
    // on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Handled before the theme, the storage and the local service are set up, since drawing SVG
    // files needs none of them.
    if (args.size() == 2 && args[0] == QLatin1String("--render-logos")) return renderLogos(args[1]);

    // Comes before any widget is built, because the helpers above read the theme's colours as they
    // create labels and icons.
    applyAppTheme(app);
    followLanguageDirection();
    const QString dir = args.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/gallery_png") : args[0];
    // Creates missing parent folders as well and does no harm if the folder is already there.
    QDir().mkpath(dir);

    // The geography boxes are filled from a local stand-in of the server; the client reads an empty session.
    SecureStorage::install(std::make_shared<InMemorySecureStorage>());
    SessionStore::instance().resetMemoryForTesting();
    // Lives on main's stack and is declared before the controller, so it is destroyed after it and
    // can answer requests for both languages.
    FakeRestService service;
    // Builds the JSON list for a geography reply from short rows. "Aden|عدن" is split at the bar
    // into name_en and name_ar, so every row needs exactly one bar: without it there is no second
    // part to read.
    const auto areas = [](std::initializer_list<std::pair<int, const char*>> rows) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [id, names] : rows) {
            const QStringList both = QString::fromUtf8(names).split(QLatin1Char('|'));
            list.push_back({{"id", id}, {"name_en", both[0].toStdString()}, {"name_ar", both[1].toStdString()}});
        }
        return list;
    };
    service.route("GET", QStringLiteral("marketing/geography/"),
                  FakeResponse::json(200, areas({{1, "Amanat Al Asimah|أمانة العاصمة"}, {2, "Aden|عدن"}, {3, "Taiz|تعز"}})));
    // One regions reply is registered, with the same two rows whichever governorate a page starts
    // from.
    service.route("GET", QStringLiteral("marketing/regions/"),
                  FakeResponse::json(200, areas({{11, "Al Wahdah|الوحدة"}, {12, "Maain|معين"}})));
    ApiClientOptions options;
    // Points the client at the local service, so its requests do not leave the machine.
    options.serverOrigin = service.origin();
    options.signingSecret = QStringLiteral("gallery");
    // One controller serves both languages and all the selectors, and each page gets a shared
    // pointer to it.
    auto geography = GeographyController::create(std::make_shared<ApiClient>(options));
    // Gives requests already under way time to be answered before the first page is built.
    pump(300);

    renderLanguage(QStringLiteral("en"), dir, geography);
    renderLanguage(QStringLiteral("ar"), dir, geography);
    return 0;
}
