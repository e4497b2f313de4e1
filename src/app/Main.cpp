/*
 * Builds and runs the main window: menus, a tool bar of drawing tools with zoom and grid toggles,
 * a scroll area around the label panel, a row of command buttons and a status bar. The constructor
 * loads preferences, the default layout and the recent files. FormActivate then runs once to open
 * the newest recent file, create the printer when one is present and start the undo history.
 * Design changes pass through SetChangesMade, which shows Save and Cancel and notes an undo step,
 * while Initializing keeps loads, zooms and start-up from counting as changes. An application-wide
 * event filter hands keys to FormKeyDown and FormKeyUp before their target sees them.
 */
#include "app/Main.h"

#include "app/Graphp.h"
#include "app/MergeFieldMenu.h"
#include "app/RecentFiles.h"
#include "app/Splash.h"
#include "app/ToolIcons.h"
#include "design/GHandle.h"
#include "design/PanelObjectFiler.h"
#include "design/UndoHistory.h"
#include "document/LabelObjectFiler.h"
#include "document/SelectTemplate.h"
#include "document/UserEditLabelLayout.h"
#include "help/ConfigInfo.h"
#include "help/QuickTips.h"
#include "objects/Gqxpanel32.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Placement.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "print/ExportPicture.h"
#include "print/LabelPrintPrep.h"
#include "print/MergeDataDialog.h"
#include "print/PrintFineTune.h"
#include "print/SheetJob.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QBitmap>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWheelEvent>
#include <exception>

namespace {

// Each printer command shows this when PrinterAvailable is false, that is, when no printer was
// found on activation.
const QString NoPrinterText = QStringLiteral(
    "No printers and/or no default printer found.\rPrint related action cannot continue.");

// Position of the label panel inside the scroll box.
constexpr int PanelLeft = 21;
constexpr int PanelTop = 20;

// Toolbar buttons: 24-pixel pictures in 28-pixel buttons, so that the tools,
// the zoom and the toggles (and a tool or two more) fit the window's width.
constexpr int ToolIconSize = 24;
constexpr int ToolButtonSize = 28;

// Eats tooltip events while hints are off.
class THintFilter : public QObject {
public:
  // Returns true only for ToolTip events, which stops them, and lets every other event go on.
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// A single static filter, so hiding and showing hints install and remove the same object for the
// whole life of the program.
THintFilter* HintFilter() {
  static THintFilter filter;
  return &filter;
}

QString Hint(const QString& text) {
  return DisplayText(text);
}

} // namespace

// Turning hints off installs the filter on the application, so the tooltips of every widget are
// dropped, dialogs included; turning them on removes it.
void SetShowHints(bool show) {
  if (show)
    qApp->removeEventFilter(HintFilter());
  else
    qApp->installEventFilter(HintFilter());
}

// Construction: the form, then preferences, font caption, default layout and
// the recent-file list.
TQXMainScreen::TQXMainScreen(QWidget* parent) : QMainWindow(parent) {
  Q_INIT_RESOURCE(Art); // the stock artwork lives in the static library
  setObjectName(QStringLiteral("QXMainScreen"));
  setWindowIcon(QIcon(ProgramPicture(64)));
  setWindowTitle(QStringLiteral("Tagora"));
  // The window's font is the program's: menus and dialogs use it too.
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(9);
  QApplication::setFont(arial);
  // Registers this window as the main form, and the destructor unregisters it only while it is
  // still the one registered.
  SetMainForm(this);

  CreateMenus();
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(CreateToolbar());
  GraphicPanel1 = new TGraphicPanel;
  GraphicPanel1->setFixedHeight(9);
  column->addWidget(GraphicPanel1);

  ScrollBox1 = new QScrollArea;
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // The holder is not resized by the scroll area: it keeps the size FitPanelHolder gives it, and
  // the scroll bars appear once that size exceeds the view.
  ScrollBox1->setWidgetResizable(false);
  QPalette white = ScrollBox1->palette();
  white.setColor(QPalette::Window, Qt::white);
  ScrollBox1->setPalette(white);
  ScrollBox1->setBackgroundRole(QPalette::Window);
  ScrollBox1->setAutoFillBackground(true);
  PanelHolder = new QWidget;
  PanelHolder->setPalette(white);
  PanelHolder->setAutoFillBackground(true);
  // The panel is a child of the holder, set at the margins' offset; its 100 × 50 size lasts only
  // until SetLabelSizeFromInches applies a layout.
  LabelPanel = new TGTagoraPanel32(PanelHolder);
  LabelPanel->setObjectName(QStringLiteral("LabelPanel"));
  LabelPanel->move(PanelLeft, PanelTop);
  LabelPanel->resize(100, 50);
  LabelPanel->DroppedObjectEvent = [this](QObject* sender) {
    LabelPanelDroppedObjectEvent(sender);
  };
  // The window watches the panel so that eventFilter can refit the holder on every resize.
  LabelPanel->installEventFilter(this);
  // The clipboard and "Clone" work through the label filer; the clipboard
  // file belongs to this panel alone.
  TGBasePanel::SetObjectFiler(&TGPanelObjectFiler::Instance());
  LabelPanel->SetOwnsClipboardFile(true);
  ScrollBox1->setWidget(PanelHolder);
  // The client area is one column: tool bar, bevel strip, this scroll area taking all spare
  // height, bevel strip and button row.
  column->addWidget(ScrollBox1, 1);

  GraphicPanel2 = new TGraphicPanel;
  GraphicPanel2->setFixedHeight(9);
  column->addWidget(GraphicPanel2);
  column->addWidget(CreateButtonPanel());
  setCentralWidget(central);

  // The status bar lies below the client area, which keeps its size.
  StatusPointer = new QLabel;
  StatusPointer->setObjectName(QStringLiteral("StatusPointer"));
  StatusPointer->setMinimumWidth(130);
  StatusSelection = new QLabel;
  StatusSelection->setObjectName(QStringLiteral("StatusSelection"));
  statusBar()->addWidget(StatusPointer);
  statusBar()->addWidget(StatusSelection, 1);
  StatusMerge = new QLabel;
  StatusMerge->setObjectName(QStringLiteral("StatusMerge"));
  statusBar()->addPermanentWidget(StatusMerge);
  // The field menu offers column names only when a merge source is set and opening it returns an
  // empty result; otherwise the list is empty.
  FieldMenu = new TMergeFieldMenu(this, [this] {
    if (!MergeSource) return QStringList();
    TMergeData data(*MergeSource);
    return data.Open().isEmpty() ? data.Columns() : QStringList();
  });
  // The window is 602 pixels wide and has 410 pixels for the client area, plus whatever height the
  // menu and status bars need on this platform.
  resize(602, menuBar()->sizeHint().height() + 410 + statusBar()->sizeHint().height());
  qApp->installEventFilter(this); // key preview: the window sees every key first

  // Initializing stays true until FormActivate ends, so nothing done during start-up marks the
  // design changed.
  Initializing = true;
  PrinterAvailable = false;
  LoadPreferences();
  // This is applied after LoadPreferences, whose stored choice decides the check mark.
  SetShowHints(mnushowHints->isChecked());
  AppliedShape.clear();
  SetDefaultFontCaption();
  LoadDefaultTemplateValues();

  RecentFiles = new TRecentFiles(FileMenu, this);
  // A click on a recent file goes through RecentFileClick, which offers to save the current design
  // first.
  RecentFiles->OnClick = [this](const QString& name) { RecentFileClick(name); };
  RecentFiles->Load(TIniFile(PreferencesFileName()));
  FitPanelHolder();
  QuickTipsAssistant = CreateMainQuickTips(this);
  CreateHistory();
}

// The history snapshots the panel together with the layout record, and on undo or redo it hands
// back a record for the second callback to apply.
void TQXMainScreen::CreateHistory() {
  History = new TUndoHistory(
      LabelPanel, [this] { return LabelLayout.Record(); },
      [this](const TLabelLayout& record) {
        // An unchanged layout is left alone, so restoring only the objects does not resize the
        // panel or redraw the artwork.
        if (record == LabelLayout.Record()) return;
        LabelLayout.Assign(record);
        SetLabelSizeFromInches(LabelLayout.LabelShape, LabelLayout.LabelHeight,
                               LabelLayout.LabelWidth);
        const bool artWasDown = ShowArt->isChecked();
        SetArtButton();
        // The art toggle stays down only when it was down and the restored layout still names
        // artwork.
        ShowArt->setChecked(artWasDown && ShowArt->isEnabled());
        DoDrawArt();
        SetTemplateCaption();
        SetButtons();
      },
      this);
  History->SetCommandActions(mnuUndo, mnuRedo);
  History->OnRestored = [this](bool fontChanged) {
    if (fontChanged) {
      SetDefaultFontCaption();
      // The default font is kept in the preferences, so a restore that changes it writes them
      // again.
      TrySavePreferences();
    }
    // Undoing back to the saved state hides Save and Cancel again, and any other state shows them.
    SetChangesMade(!History->AtSavedState());
    UpdateStatusSelection();
  };
}

TQXMainScreen::~TQXMainScreen() {
  // The history is deleted in the body, while the panel it holds is still alive; the panel goes
  // later with the window's children.
  delete History;
  History = nullptr;
  ReportPrinter.reset();
  // The filter is removed so that no application event reaches the window while it is being
  // destroyed.
  qApp->removeEventFilter(this);
  if (MainForm() == this) SetMainForm(nullptr);
}

void TQXMainScreen::CreateMenus() {
  QMenuBar* bar = menuBar();
  FileMenu = bar->addMenu(QStringLiteral("&File"));
  QMenu* newMenu = FileMenu->addMenu(QStringLiteral("&New"));
  QAction* newFromTemplate = newMenu->addAction(QStringLiteral("From Template"));
  newFromTemplate->setShortcut(QKeySequence::New);
  connect(newFromTemplate, &QAction::triggered, this, &TQXMainScreen::mnuNewFromTemplateClick);
  connect(newMenu->addAction(QStringLiteral("User Defined Layout")), &QAction::triggered, this,
          &TQXMainScreen::mnuNewUserDefinedLayoutClick);
  QAction* open = FileMenu->addAction(QStringLiteral("&Open"));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &TQXMainScreen::Open1Click);
  connect(FileMenu->addAction(QStringLiteral("&Delete")), &QAction::triggered, this,
          &TQXMainScreen::Delete1Click);
  FileMenu->addSeparator();
  mnuSave = FileMenu->addAction(QStringLiteral("Save"));
  // Ctrl+S triggers Save only while Save is enabled, and FormKeyDown catches it otherwise.
  mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(mnuSave, &QAction::triggered, this, &TQXMainScreen::mnuSaveClick);
  mnuSaveAs = FileMenu->addAction(QStringLiteral("Save &As..."));
  mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(mnuSaveAs, &QAction::triggered, this, &TQXMainScreen::mnuSaveAsClick);
  mnuExport = FileMenu->addAction(QStringLiteral("&Export..."));
  connect(mnuExport, &QAction::triggered, this, &TQXMainScreen::mnuExportClick);
  FileMenu->addSeparator();
  mnuPrint = FileMenu->addAction(QStringLiteral("&Print or Preview"));
  mnuPrint->setShortcut(QKeySequence::Print);
  connect(mnuPrint, &QAction::triggered, this, &TQXMainScreen::mnuPrintClick);
  mnuMergeData = FileMenu->addAction(QStringLiteral("&Merge Data..."));
  connect(mnuMergeData, &QAction::triggered, this, &TQXMainScreen::mnuMergeDataClick);
  PrinterFineTuning1 = FileMenu->addAction(QStringLiteral("Printer Fine &Tuning"));
  connect(PrinterFineTuning1, &QAction::triggered, this, &TQXMainScreen::PrinterFineTuning1Click);
  mnuPrintSetup = FileMenu->addAction(QStringLiteral("Printer &Setup"));
  connect(mnuPrintSetup, &QAction::triggered, this, &TQXMainScreen::mnuPrintSetupClick);
  FileMenu->addSeparator();
  connect(FileMenu->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
          &TQXMainScreen::Exit1Click);

  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  // Captions, states and commands come from the history (CreateHistory).
  mnuUndo = edit->addAction(QStringLiteral("&Undo"));
  mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mnuRedo = edit->addAction(QStringLiteral("&Redo"));
  // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
  mnuRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addSeparator();
  mnuDefaultFont = edit->addAction(QStringLiteral("&Default Font - "));
  connect(mnuDefaultFont, &QAction::triggered, this, &TQXMainScreen::mnuDefaultFontClick);
  mnuChangeLabelLayout = edit->addMenu(QStringLiteral("Change Label Layout"));
  connect(mnuChangeLabelLayout->addAction(QStringLiteral("From Template")), &QAction::triggered,
          this, &TQXMainScreen::mnuChangeFromTemplateClick);
  connect(mnuChangeLabelLayout->addAction(QStringLiteral("User Defined Layout")),
          &QAction::triggered, this, &TQXMainScreen::mnuChangeUserDefinedLayoutClick);
  // The selection's commands, as on the panel's own menu.
  edit->addSeparator();
  // Adds an Edit item with one shortcut; the slot is connected with the window as context, so the
  // connection ends with the window.
  auto editItem = [&](const char* caption, QKeySequence key, auto slot) {
    QAction* a = edit->addAction(QLatin1String(caption));
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // The clipboard commands act on the panel's selection through its ClipboardAction.
  mnuCut = editItem("Cu&t", QKeySequence::Cut,
                    [this] { LabelPanel->ClipboardAction(TClipboardKind::ckCut); });
  mnuCopy = editItem("&Copy", QKeySequence::Copy,
                     [this] { LabelPanel->ClipboardAction(TClipboardKind::ckCopy); });
  mnuPaste = editItem("&Paste", QKeySequence::Paste,
                      [this] { LabelPanel->ClipboardAction(TClipboardKind::ckPaste); });
  mnuDeleteObjects = editItem("De&lete", QKeySequence(Qt::Key_Delete),
                              [this] { LabelPanel->ClipboardAction(TClipboardKind::ckDelete); });
  mnuClone =
      editItem("Clo&ne", QKeySequence(Qt::CTRL | Qt::Key_D), [this] { CloneSelectionClick(); });
  edit->addSeparator();
  mnuSelectAll = editItem("Select &All", QKeySequence::SelectAll, [this] {
    LabelPanel->SelectAllClick();
    UpdateStatusSelection();
  });
  // Greyed while the menu is open; the keys work whenever there is something to act on.
  connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(true); });
  // On hiding, every item is enabled again, because showing = false makes each condition true, so
  // the shortcuts reach their commands whatever the selection.
  connect(edit, &QMenu::aboutToHide, this, [this] { UpdateEditMenu(false); });

  // Zoom keys, in the zoom spinner's steps.
  auto zoomKey = [&](QList<QKeySequence> keys, auto slot) {
    // Zoom keys are window actions outside any menu, so they work while the window has focus
    // without appearing anywhere.
    auto* a = new QAction(this);
    a->setShortcuts(keys);
    connect(a, &QAction::triggered, this, slot);
    addAction(a);
  };
  // Ctrl+= is added to the standard zoom-in key, so zooming in works without Shift on keyboards
  // where plus is a shifted key.
  zoomKey({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
          [this] { ZoomSpinnerUpClick(); });
  zoomKey({QKeySequence::ZoomOut}, [this] { ZoomSpinnerDownClick(); });
  // Ctrl+0 returns to 100 %.
  zoomKey({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ZoomActualSizeClick(); });

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("&Contents")), &QAction::triggered, this,
          [] { ShowHelpTopic(HelpTopic::Contents); });
  connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, this,
          &TQXMainScreen::AboutClick);
  connect(help->addAction(QStringLiteral("Frequently Asked Questions")), &QAction::triggered, this,
          [] { ShowHelpTopic(HelpTopic::FrequentlyAskedQuestions); });
  help->addSeparator();
  mnushowHints = help->addAction(QStringLiteral("Show Hints"));
  mnushowHints->setCheckable(true);
  // Checked by default; LoadPreferences sets the stored choice before the hint filter is applied.
  mnushowHints->setChecked(true);
  connect(mnushowHints, &QAction::triggered, this, &TQXMainScreen::mnushowHintsClick);
  connect(help->addAction(QStringLiteral("Configuration Information")), &QAction::triggered, this,
          &TQXMainScreen::ConfigurationInformation1Click);
  connect(help->addAction(QStringLiteral("Technical Support")), &QAction::triggered, this,
          [] { ShowHelpTopic(HelpTopic::TechnicalSupport); });
  help->addSeparator();
  connect(help->addAction(QStringLiteral("Visit Our Internet Website")), &QAction::triggered, this,
          [] { QDesktopServices::openUrl(QUrl(WebsiteAddress())); });
  mnuBonusArtwork = help->addAction(QStringLiteral("Visit the Bonus Artwork Web Page"));
  connect(mnuBonusArtwork, &QAction::triggered, this,
          [] { QDesktopServices::openUrl(QUrl(BonusArtworkAddress())); });
}

// Builds the 38-pixel tool bar: the exclusive drawing tools, the zoom spinner with its percentage,
// then the three view toggles.
QWidget* TQXMainScreen::CreateToolbar() {
  Panel2 = new QWidget;
  Panel2->setFixedHeight(38);
  Panel2->setMouseTracking(true);
  auto* row = new QHBoxLayout(Panel2);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(0);

  using enum TToolIcon;
  using enum TLPanelState;
  struct TTool {
    const char* Name;
    const char* Hint;
    TToolIcon Icon;
    TLPanelState State;
  };
  // Each entry gives the button's object name, its hint, its picture and the panel state it
  // selects. A '\r' in a hint separates the tool's name from its description, and
  // LabelPanelDroppedObjectEvent relies on that split.
  static const TTool tools[] = {
      {"Pointerbutton", "Selection tool", tiPointer, psPointing},
      {"DrawLabelButton", "Text tool", tiText, psLabel},
      {"DrawMLTextButton", "Multi-line text tool", tiMultiLine, psMultiLineLabel},
      {"DrawCounterbutton", "Counter tool", tiCounter, psCounterLabel},
      {"DrawSymbolButton", "Symbol tool", tiSymbol, psSymbolLabel},
      {"DrawRectanglebutton", "Rectangle tool", tiRectangle, psRectangle},
      {"DrawEllipseButton", "Ellipse tool", tiEllipse, psEllipse},
      {"DrawRoundrectbutton", "Round Rectangle tool", tiRoundRect, psRoundRectangle},
      {"DrawLinebutton", "Line Tool", tiLine, psLine},
      {"DrawImageButton", "Clip Art Tool", tiImage, psImage},
      {"DrawSupershape", "Supershape tool \rMulti-purpose shapes and surfaces", tiSuperShape,
       psSuperShape},
      {"DrawRichText", "Rich Text tool \rMixed fonts, colors and styles", tiRichText, psRichLabel},
      {"DrawSuperTextButton",
       "SuperText tool \rSpecial Effects Text - fill with gradients or bitmaps", tiSuperText,
       psSuperText},
      {"DrawCircleTextbutton", "CircleText Tool \rCircular or semi-circular text using any font",
       tiCircleText, psCircleText},
      {"DrawBarcodeButton", "Barcode tool \rBarcodes and QR codes, also from a counter", tiBarcode,
       psBarcode},
  };
  auto* group = new QButtonGroup(Panel2);
  // The group is exclusive, so checking one tool unchecks the rest, and the dropped-object handler
  // finds the current tool through this group.
  group->setExclusive(true);
  for (const TTool& tool : tools) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(tool.Name));
    button->setToolTip(Hint(QLatin1String(tool.Hint)));
    button->setIcon(ToolIcon(tool.Icon));
    button->setIconSize(QSize(ToolIconSize, ToolIconSize));
    button->setFixedSize(ToolButtonSize, ToolButtonSize);
    button->setCheckable(true);
    button->setAutoRaise(true);
    group->addButton(button);
    row->addWidget(button);
    const TLPanelState state = tool.State;
    connect(button, &QToolButton::clicked, this,
            [this, state] { LabelPanel->SetPanelState(state); });
    // The pointer button is kept so the window can return to the selection tool after a drop and
    // can reach the group.
    if (tool.State == psPointing) Pointerbutton = button;
  }
  row->addSpacing(4); // narrow: the toolbar keeps room for one more tool within 602 pixels

  auto* spinner = new QWidget;
  spinner->setObjectName(QStringLiteral("ZoomSpinner"));
  spinner->setToolTip(Hint(
      QStringLiteral("Press plus (+) or minus (-) to \rincrease or decrease the zoom percentage")));
  auto* spin = new QVBoxLayout(spinner);
  spin->setContentsMargins(0, 0, 0, 0);
  spin->setSpacing(0);
  ZoomUpButton = new QToolButton;
  ZoomUpButton->setArrowType(Qt::UpArrow);
  ZoomUpButton->setFixedSize(18, 15);
  ZoomDownButton = new QToolButton;
  ZoomDownButton->setArrowType(Qt::DownArrow);
  ZoomDownButton->setFixedSize(18, 15);
  // Both arrows copy the spinner's tooltip, so it shows over either of them.
  for (QToolButton* b : {ZoomUpButton, ZoomDownButton})
    b->setToolTip(spinner->toolTip());
  spin->addWidget(ZoomUpButton);
  spin->addWidget(ZoomDownButton);
  connect(ZoomUpButton, &QToolButton::clicked, this, &TQXMainScreen::ZoomSpinnerUpClick);
  connect(ZoomDownButton, &QToolButton::clicked, this, &TQXMainScreen::ZoomSpinnerDownClick);
  row->addWidget(spinner);
  // ApplyZoom rewrites this caption after every zoom.
  ZoomCaption = new QLabel(QStringLiteral("100%"));
  ZoomCaption->setObjectName(QStringLiteral("ZoomCaption"));
  ZoomCaption->setMinimumWidth(36);
  ZoomCaption->setAlignment(Qt::AlignCenter);
  row->addWidget(ZoomCaption);
  row->addSpacing(4);

  // The view toggles stand outside the tool group, and each is checked on its own.
  auto toggle = [&](const char* name, const char* hint, TToolIcon icon) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QLatin1String(hint));
    button->setIcon(ToolIcon(icon));
    button->setIconSize(QSize(ToolIconSize, ToolIconSize));
    button->setFixedSize(ToolButtonSize, ToolButtonSize);
    button->setCheckable(true);
    button->setAutoRaise(true);
    row->addWidget(button);
    return button;
  };
  ShowGrid = toggle("ShowGrid", "Show grid toggle", tiGrid);
  SnapToGrid = toggle("SnapToGrid", "Snap to Grid toggle", tiSnap);
  ShowArt = toggle("ShowArt", "Show art toggle", tiArt);
  connect(ShowGrid, &QToolButton::clicked, this, &TQXMainScreen::ShowGridClick);
  connect(SnapToGrid, &QToolButton::clicked, this, &TQXMainScreen::SnapToGridClick);
  connect(ShowArt, &QToolButton::clicked, this, &TQXMainScreen::ShowArtClick);
  // The stretch keeps everything packed against the left edge.
  row->addStretch(1);
  return Panel2;
}

// Builds the 51-pixel row of command buttons along the bottom; Exit sits alone at the right end.
QWidget* TQXMainScreen::CreateButtonPanel() {
  Panel1 = new QWidget;
  Panel1->setFixedHeight(51);
  Panel1->setMouseTracking(true);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(8, 8, 8, 8);
  // A null hint leaves the button without a tooltip, as for PrintNow.
  auto button = [&](QPushButton*& field, const char* name, const char* caption, const char* hint) {
    field = new QPushButton(QLatin1String(caption));
    field->setObjectName(QLatin1String(name));
    if (hint) field->setToolTip(QLatin1String(hint));
    row->addWidget(field);
  };
  button(PrintNow, "PrintNow", "&Print/Preview", nullptr);
  button(Assistbutton, "Assistbutton", "Quick tips", "Show the Quick Tips Assistant");
  button(SaveButton, "SaveButton", "&Save", "Click to save changes");
  button(CancelButton, "CancelButton", "&Cancel", "Click to cancel changes");
  button(Helpbutton, "Helpbutton", "Help", "Click for Windows help");
  button(MouseHelpButton, "MouseHelpButton", "?", "Click for mouse help on individual items");
  MouseHelpButton->setFixedWidth(32);
  // The stretch pushes the Exit button that follows to the right end.
  row->addStretch(1);
  button(CloseButton, "CloseButton", "E&xit", "Click to exit");
  // Save and Cancel keep their places while hidden: the buttons never move,
  // and the window's smallest width holds them all.
  for (QPushButton* b : {SaveButton, CancelButton}) {
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    b->setSizePolicy(policy);
  }
  // Both buttons stay hidden until SetChangesMade(true) shows them.
  SaveButton->setVisible(false);
  CancelButton->setVisible(false);
  connect(PrintNow, &QPushButton::clicked, this, &TQXMainScreen::mnuPrintClick);
  connect(SaveButton, &QPushButton::clicked, this, &TQXMainScreen::SaveButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TQXMainScreen::CancelButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &TQXMainScreen::Exit1Click);
  connect(Assistbutton, &QPushButton::clicked, this, &TQXMainScreen::AssistbuttonClick);
  ConnectHelpButton(Helpbutton, HelpTopic::MainWindow);
  // What's This mode makes the next click on an item show its help text instead of acting.
  connect(MouseHelpButton, &QPushButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  return Panel1;
}

void TQXMainScreen::FitPanelHolder() {
  // The holder adds each margin twice, so the label has equal space on both sides: a 300 × 150
  // panel gets a 342 × 190 holder.
  PanelHolder->resize(LabelPanel->width() + 2 * PanelLeft, LabelPanel->height() + 2 * PanelTop);
}

void TQXMainScreen::FormActivate() {
  // Runs only once, and later activations return at once.
  if (Activated) return;
  Activated = true;
  RestoreWindowPlacement(this, TIniFile(PreferencesFileName()));
  show();
  QApplication::processEvents();
  // The panel stays hidden while the newest file is opened and the layout applied, and it is shown
  // again only afterwards.
  LabelPanel->hide();
  SetChangesMade(false);
  // From here on, panel changes reach LabelPanelChangeEvent, which ignores them while Initializing
  // is still true.
  LabelPanel->LabelChangedEvent = [this](QObject* sender) { LabelPanelChangeEvent(sender); };
  SetChangesMade(false);
  QApplication::processEvents();
  SaveButton->hide();
  // A copy: opening the file moves it to the top of the list it comes from.
  const QString newest = RecentFiles->Files().value(0);
  // A newest file that is missing is skipped without a message, and the default layout stays.
  if (!newest.isEmpty() && QFileInfo::exists(newest)) OpenLabelFile(newest);
  SetLabelSizeFromInches(LabelLayout.LabelShape, LabelLayout.LabelHeight, LabelLayout.LabelWidth);
  SetTemplateCaption();
  SetArtButton();
  ShowArt->setChecked(ShowArt->isEnabled());
  DoDrawArt();
  SetChangesMade(false);
  SetDefaultCursor();
  LabelPanel->show();
  QApplication::processEvents();
  // ReportPrinter exists only when a printer was present, and each printer command checks
  // PrinterAvailable before using it.
  if (PrinterPresent()) {
    ReportPrinter = std::make_unique<TReportPrinter>();
    // This is the folder of the last PDF, which mnuPrintClick stores again when printing changed
    // it.
    ReportPrinter->PdfFolder = LastPdfFolder();
    PrinterAvailable = true;
  }
  SetChangesMade(false);
  SetButtons();
  Initializing = false;
  // The history starts at the state the window opened with.
  History->Clear(true);
}

void TQXMainScreen::SetChangesMade(bool flag) {
  // Only a change is noted as an undo step; a reset to unchanged is not.
  if (flag && History) History->NoteChange();
  ChangesMade = flag;
  CancelButton->setVisible(flag);
  // An unnamed design shows "Save As" here, matching SaveButtonClick, which then runs Save As.
  SaveButton->setText(FileName.isEmpty() ? QStringLiteral("&Save As") : QStringLiteral("&Save"));
  mnuSave->setEnabled(!FileName.isEmpty());
  SaveButton->setVisible(ChangesMade);
  // Drawn as the default button while Enter presses it (FormKeyDown).
  SaveButton->setDefault(flag);
}

void TQXMainScreen::SetButtons() {
  // The merge source is brought in line first, since the file name may have changed.
  SyncMergeSource();
  mnuSave->setEnabled(!FileName.isEmpty());
  // The title carries only the file's name, so a document at /labels/shop.qx makes the title end
  // in "shop.qx".
  setWindowTitle(FileName.isEmpty() ? QStringLiteral("Tagora")
                                    : QStringLiteral("Tagora - ") + QFileInfo(FileName).fileName());
  mnuPrint->setEnabled(PrinterAvailable);
  PrinterFineTuning1->setEnabled(PrinterAvailable);
  mnuPrintSetup->setEnabled(PrinterAvailable);
  mnuBonusArtwork->setVisible(true);
}

void TQXMainScreen::SetTemplateCaption() {
  // The reserved user-defined name is shown as "User Defined", and any other layout by its own
  // name.
  const QString name = LabelLayout.LayoutName == QLatin1String(UserDefinedLayoutName)
                           ? QStringLiteral("User Defined")
                           : LabelLayout.LayoutName;
  mnuChangeLabelLayout->setTitle(QStringLiteral("Change Label Layout    (") + name +
                                 QLatin1Char(')'));
}

void TQXMainScreen::SetDefaultFontCaption() {
  // The caption is built from the panel's font, so Arial 9 point bold gives "Default Font: Arial,
  // 9 pt , bold".
  const QFont f = LabelPanel->font();
  QString caption = QStringLiteral("Default Font: ") + f.family() + QStringLiteral(", ") +
                    QString::number(f.pointSize()) + QStringLiteral(" pt ");
  if (f.bold()) caption += QStringLiteral(", bold");
  if (f.italic()) caption += QStringLiteral(", italic");
  // Menu captions show '&' as an accelerator unless doubled.
  mnuDefaultFont->setText(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
}

// The preferences come from the file through the one table; the window
// applies the default font and the hints' check mark.
void TQXMainScreen::LoadPreferences() {
  LoadSettings();
  const TProgramSettings& s = Settings();
  QFont font = LabelPanel->font();
  // Family names are cut to 255 characters.
  font.setFamily(s.DefaultFontName.left(255));
  // A size no font can have falls back to the default rather than breaking text objects.
  font.setPointSize(s.DefaultFontSize >= 1 && s.DefaultFontSize <= 1638 ? s.DefaultFontSize : 10);
  font.setBold(s.DefaultFontBold);
  font.setItalic(s.DefaultFontItalic);
  font.setUnderline(s.DefaultFontUnderline);
  LabelPanel->setFont(font);
  mnushowHints->setChecked(s.ShowHints);
}

void TQXMainScreen::SavePreferences() {
  TProgramSettings& s = Settings();
  const QFont font = LabelPanel->font();
  s.DefaultFontName = font.family();
  s.DefaultFontSize = font.pointSize();
  s.DefaultFontBold = font.bold();
  s.DefaultFontItalic = font.italic();
  s.DefaultFontUnderline = font.underline();
  s.ShowHints = mnushowHints->isChecked();
  // Failures are not caught here; TrySavePreferences is the form that reports them to the user.
  SaveSettings();
}

// Returns false, after showing the error, when the preferences could not be written.
bool TQXMainScreen::TrySavePreferences() {
  try {
    SavePreferences();
    return true;
  } catch (const EQXError& e) {
    ShowInformation(e.Text());
  } catch (const std::exception& e) {
    ShowInformation(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

void TQXMainScreen::LoadDefaultTemplateValues() {
  LabelLayout.Assign(DefaultLabelLayout());
}

// Sizes the panel to the layout at zoom 1, so the pixel sizes are unzoomed; the zoom is put back
// when zoomOne leaves its block, before the repaint.
void TQXMainScreen::SetLabelSizeFromInches(const QString& shape, double height, double width) {
  {
    TGBasePanel::TAtZoomOne zoomOne(LabelPanel);
    const int ppi = ScreenPixelsPerInch();
    // A layout read from a file may hold any numbers: the panel stays between
    // one pixel and the largest label there is.
    const int largest = TLabelLayout::MaxLabelInches * ppi;
    // Sizes are rounded half to even: at 96 pixels per inch a 1.015625-inch height is 97.5 pixels
    // and becomes 98, and 2 inches become 192.
    const int newHeight = qBound(1, RoundHalfEven(ppi * height), largest);
    const int newWidth = qBound(1, RoundHalfEven(ppi * width), largest);
    // Only a new size or shape touches the panel, so repeated calls with the same layout cost
    // nothing; AppliedShape is cleared in the constructor, so the first call with a shape code
    // always applies.
    if (newHeight != LabelPanel->height() || newWidth != LabelPanel->width() ||
        shape != AppliedShape) {
      // An unknown shape code leaves the panel's shape as it was, while the size still changes.
      if (const auto s = ShapeFromCode(shape)) LabelPanel->SetShape(*s);
      LabelPanel->resize(newWidth, newHeight);
      FitPanelHolder();
    }
    AppliedShape = shape;
  }
  LabelPanel->update();
}

// Returns false, with nothing changed, when the dialog is cancelled; for a new document the caller
// marks the change itself after clearing the panel.
bool TQXMainScreen::GetLayoutFromTemplate(bool newDocument) {
  TSelectTemplate dialog(this);
  dialog.CurrentLayoutName = LabelLayout.LayoutName;
  dialog.CurrentPrinterType = LabelLayout.PrinterType;
  dialog.CurrentDescription = LabelLayout.Description;
  dialog.CurrentPaperSize = LabelLayout.PaperSize;
  dialog.NewDocument = newDocument;
  if (ExecuteDialog(dialog) != QDialog::Accepted) return false;
  LabelLayout.Assign(dialog.Chosen);
  SetLabelSizeFromInches(LabelLayout.LabelShape, LabelLayout.LabelHeight, LabelLayout.LabelWidth);
  // The art toggle is enabled and pressed exactly when the chosen layout names artwork.
  ShowArt->setEnabled(!LabelLayout.ArtName.isEmpty());
  ShowArt->setChecked(ShowArt->isEnabled());
  DoDrawArt();
  if (!newDocument) SetChangesMade(true);
  return true;
}

bool TQXMainScreen::GetUserDefinedLayout() {
  // Re-reads the preferences first, so the unit choice and the panel's default font are those
  // stored in the file.
  LoadPreferences();
  TUserEditLabelLayout dialog(this);
  dialog.SetLayout(LabelLayout);
  dialog.SetUseMM(Settings().UseMM);
  const bool ok = ExecuteDialog(dialog) == QDialog::Accepted;
  // The unit choice is saved first: preferences that cannot be written end
  // the command before it changes the design.
  Settings().UseMM = dialog.UseMM();
  if (!TrySavePreferences()) return false;
  if (ok) {
    LabelLayout = dialog.Layout();
    SetLabelSizeFromInches(LabelLayout.LabelShape, LabelLayout.LabelHeight, LabelLayout.LabelWidth);
    // After a user-defined layout the art toggle is up and greyed.
    ShowArt->setChecked(false);
    ShowArt->setEnabled(false);
    DoDrawArt();
    SetChangesMade(true);
  }
  return ok;
}

void TQXMainScreen::SetArtButton() {
  ShowArt->setEnabled(!LabelLayout.ArtName.isEmpty());
}

void TQXMainScreen::DoDrawArt() {
  // An empty pixmap clears the panel's picture; it stays empty when the toggle is up or the layout
  // names no artwork.
  QPixmap art;
  if (ShowArt->isChecked() && !LabelLayout.ArtName.isEmpty()) {
    const float scale = LabelPanel->Scale();
    // The picture is built at the label's unzoomed size, so a 576-pixel-wide panel at 150 % gives
    // 384.
    const int w = static_cast<int>(LabelPanel->width() / scale);
    const int h = static_cast<int>(LabelPanel->height() / scale);
    QString name = LabelLayout.ArtName;
    // The artwork name loses its extension and is upper-cased to find the resource, so "avery.bmp"
    // would look for ":/art/AVERY.png".
    if (const int dot = name.indexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
    QImage source(QStringLiteral(":/art/") + name.toUpper() + QStringLiteral(".png"));
    if (!source.isNull() && w > 0 && h > 0) {
      // Light gray on white: background-coloured pixels white, the rest silver.
      const QRgb background = source.pixel(0, 0);
      QImage gray(w, h, QImage::Format_RGB32);
      gray.fill(Qt::white);
      // Only the overlap of picture and label is copied, and the rest of the label stays white.
      for (int y = 0; y < qMin(h, source.height()); ++y)
        for (int x = 0; x < qMin(w, source.width()); ++x)
          if (source.pixel(x, y) != background) gray.setPixel(x, y, qRgb(0xC0, 0xC0, 0xC0));
      art = QPixmap::fromImage(gray);
    }
  }
  LabelPanel->SetPicture(art);
  LabelPanel->update();
}

// The end of every layout command: the artwork toggle (pressed again when it
// was down and still applies), the layout caption and the buttons.
void TQXMainScreen::ApplyLayoutChange(bool artWasDown) {
  SetArtButton();
  if (artWasDown && ShowArt->isEnabled()) {
    ShowArt->setChecked(true);
    // ShowArtClick redraws the artwork for the pressed toggle.
    ShowArtClick();
  }
  SetTemplateCaption();
  SetButtons();
}

void TQXMainScreen::mnuNewFromTemplateClick() {
  const bool artWasDown = ShowArt->isChecked();
  // A cancelled choice leaves the current design as it was.
  if (!GetLayoutFromTemplate(true)) return;
  FileName.clear();
  // The panel is cleared only once a layout has been chosen.
  LabelPanel->ClearAll();
  SetChangesMade(true);
  ApplyLayoutChange(artWasDown);
  History->Clear(false);
}

void TQXMainScreen::mnuNewUserDefinedLayoutClick() {
  const bool artWasDown = ShowArt->isChecked();
  if (!GetUserDefinedLayout()) return;
  LabelPanel->ClearAll();
  FileName.clear();
  SetChangesMade(true);
  ApplyLayoutChange(artWasDown);
  History->Clear(false);
}

// A new layout keeps the objects, pulling those beyond its edges back inside.
void TQXMainScreen::mnuChangeFromTemplateClick() {
  const bool artWasDown = ShowArt->isChecked();
  if (!GetLayoutFromTemplate(false)) return;
  // Objects are pulled inside only after the new layout has resized the panel.
  LabelPanel->PullObjectsInside();
  ApplyLayoutChange(artWasDown);
}

void TQXMainScreen::mnuChangeUserDefinedLayoutClick() {
  const bool artWasDown = ShowArt->isChecked();
  if (!GetUserDefinedLayout()) return;
  LabelPanel->PullObjectsInside();
  ApplyLayoutChange(artWasDown);
}

void TQXMainScreen::mnuPrintClick() {
  if (!PrinterAvailable) {
    ShowInformation(NoPrinterText);
    return;
  }
  // The layout record of the scratch file holds the paper code only.
  TLabelLayout record = LabelLayout.Record();
  record.LayoutName.clear();
  record.PrinterType.clear();
  record.LabelShape.clear();
  record.Description.clear();
  record.ArtName.clear();
  QApplication::processEvents();
  // The folder is remembered before printing, so a change made during the print dialog can be
  // detected and stored afterwards.
  const QString pdfFolder = ReportPrinter->PdfFolder;
  QString scratch;
  try {
    {
      // The design goes to print preparation as a copy at zoom 1, through a
      // scratch label file.
      TGBasePanel::TAtZoomOne zoomOne(LabelPanel);
      // The scratch file goes in a writable folder, and an empty name ends in the catch below like
      // any other failure.
      scratch = ScratchLabelFileName(WritableFolder());
      if (scratch.isEmpty()) throw EQXError(QStringLiteral("No scratch file name is free."));
      TGLabelObjectFiler().WriteLabelFile(LabelPanel, scratch, record);
    }
    QApplication::processEvents();

    ReportPrinter->DocumentName = FileName;
    // Print preparation gets the printer and the layout and reads the design back from the scratch
    // file into its own panel, so nothing it does touches the window's design.
    TLabelPrintPrep prep(ReportPrinter.get(), this);
    prep.SetLayout(LabelLayout);
    // The layout read from the scratch file is not used, since prep already has LabelLayout.
    TLabelLayout read;
    TGLabelObjectFiler().ReadLabelFile(&prep, prep.Panel, read, scratch);
    prep.SetMerge(MergeSource);
    CenterForm(&prep);
    ExecuteDialog(prep);
  } catch (...) {
    // Any failure, from writing the scratch file to the dialog itself, shows the same message.
    ShowInformation(QString::fromLatin1(PrintErrorText));
  }
  // The scratch file is removed whether printing worked or not.
  if (!scratch.isEmpty()) QFile::remove(scratch);
  // The next start suggests PDF names where the last PDF went.
  if (ReportPrinter->PdfFolder != pdfFolder) {
    try {
      SaveLastPdfFolder(ReportPrinter->PdfFolder);
    } catch (const std::exception&) {
      // Only a suggestion is lost; the print itself is done.
    }
  }
}

void TQXMainScreen::mnuExportClick() {
  TFileDialogOptions options;
  options.Title = QStringLiteral("Export Label");
  options.InitialFolder = Settings().FileSaveLastPath;
  options.Filter = QStringLiteral("PNG Picture|*.png|SVG Drawing|*.svg");
  options.DefaultExt = QStringLiteral("png");
  options.OverwritePrompt = true;
  // "Shop.QX" offers "Shop.png", and an unnamed design offers "Label.png".
  options.FileName =
      (FileName.isEmpty() ? QStringLiteral("Label") : QFileInfo(FileName).completeBaseName()) +
      QStringLiteral(".png");
  const auto name = Dialogs().SaveFile(options);
  if (!name || name->isEmpty()) return;
  // Names without a .png or .svg extension are refused.
  if (!ExportFormatOf(*name)) {
    ShowInformation(QStringLiteral("Export writes .png or .svg files."));
    return;
  }
  TExportOptions look;
  // Only PNG asks for picture options; SVG uses the defaults of TExportOptions.
  if (ExportFormatOf(*name) == TExportFormat::efPng) {
    TExportPicture dialog(this);
    CenterForm(&dialog);
    if (ExecuteDialog(dialog) != QDialog::Accepted) return;
    look = dialog.Options();
  }
  // Objects print from their unzoomed bounds, as for printing.
  TGBasePanel::TAtZoomOne zoomOne(LabelPanel);
  LabelPanel->SetPrinting(true);
  TPanelDesign design(*LabelPanel);
  const QString error = ExportLabel(design, LabelLayout, *name, look);
  // Printing mode ends before the zoom comes back, which happens when zoomOne leaves scope at the
  // function's end.
  LabelPanel->SetPrinting(false);
  if (!error.isEmpty()) ShowInformation(error);
}

void TQXMainScreen::PrinterFineTuning1Click() {
  if (!PrinterAvailable) {
    ShowInformation(NoPrinterText);
    return;
  }
  TPrintFineTune dialog(this);
  dialog.SetPrinter(ReportPrinter.get());
  dialog.SetLayout(&LabelLayout);
  CenterForm(&dialog);
  // The preferences are written only when the dialog is accepted.
  if (ExecuteDialog(dialog) == QDialog::Accepted) TrySavePreferences();
}

void TQXMainScreen::mnuPrintSetupClick() {
  if (!PrinterAvailable) {
    ShowInformation(NoPrinterText);
    return;
  }
  ReportPrinter->PrinterSetupDialog();
  QApplication::processEvents();
}

void TQXMainScreen::mnuDefaultFontClick() {
  // A cancelled font dialog leaves the panel's font as it was.
  if (const auto font = Dialogs().ChooseFont(LabelPanel->font())) LabelPanel->setFont(*font);
  History->NoteChange(); // the default font is part of the undo history
  SetDefaultFontCaption();
  // The note is shown only once the preferences have been written.
  if (!TrySavePreferences()) return;
  ShowInformation(QStringLiteral(
      "Note: the default font is used for NEW objects only.\rTo change the font of an existing "
      "object, click it\rwith the RIGHT MOUSE BUTTON and select FONT"));
}

void TQXMainScreen::Exit1Click() {
  if (!CheckSaveNeeded()) return; // a failed save keeps the program open
  // Closing tells closeEvent that the save question was already asked.
  Closing = true;
  close();
}

void TQXMainScreen::mnushowHintsClick() {
  // The action has already toggled its check mark; it goes back when the
  // preferences cannot be written.
  if (!TrySavePreferences()) {
    mnushowHints->setChecked(!mnushowHints->isChecked());
    return;
  }
  // The hint filter follows the check mark only after the preferences were written.
  SetShowHints(mnushowHints->isChecked());
}

void TQXMainScreen::AboutClick() {
  TSplashform about(this);
  ExecuteDialog(about);
}

void TQXMainScreen::ConfigurationInformation1Click() {
  TConfigurationInfo dialog(this);
  dialog.FillReport();
  CenterForm(&dialog);
  ExecuteDialog(dialog);
}

void TQXMainScreen::AssistbuttonClick() {
  QuickTipsAssistant->ShowTips(this);
}

void TQXMainScreen::OpenFileFromCommandLine(const QString& name) {
  if (!CheckSaveNeeded()) return;
  // The absolute path is what the title, the recent list and later saves use.
  OpenLabelFile(QFileInfo(name).absoluteFilePath());
}

void TQXMainScreen::ZoomSpinnerUpClick() {
  ZoomStep(+1);
}

void TQXMainScreen::ZoomSpinnerDownClick() {
  ZoomStep(-1);
}

// One zoom step of 0.1, added in extended precision to the single-precision
// factor: from 100 % the steps stop at 150 % and 50 %. Not a design change.
void TQXMainScreen::ZoomStep(int direction) {
  const float scale = LabelPanel->Scale();
  // A step up is taken while the scale is not above 1.5, and a step down while it is at least 0.5;
  // otherwise the current scale is applied again, which only refreshes the caption and the holder.
  const bool room = direction > 0 ? !(scale > 1.5f) : scale >= 0.5f;
  ApplyZoom(room ? static_cast<float>(static_cast<long double>(scale) + direction * 0.1L) : scale);
}

void TQXMainScreen::ZoomActualSizeClick() {
  ApplyZoom(1.0f);
}

void TQXMainScreen::ApplyZoom(float scale) {
  // Initializing keeps the resize from marking the design changed, and the selection is cleared
  // before the scale changes.
  Initializing = true;
  LabelPanel->Handle()->ClearSelection();
  if (scale != LabelPanel->Scale()) LabelPanel->SetScale(scale);
  // The caption is rounded half to even, so a scale of 1.1 stored as float shows "110%".
  ZoomCaption->setText(QString::number(RoundHalfEven(LabelPanel->Scale() * 100.0)) +
                       QLatin1Char('%'));
  FitPanelHolder();
  QApplication::processEvents();
  Initializing = false;
  UpdateStatusSelection();
}

void TQXMainScreen::ZoomAbout(int direction, const QPoint& globalPos) {
  const float before = LabelPanel->Scale();
  // The pointer's place in unzoomed label pixels, for instance 200, 100 on a panel at 100 %.
  const QPointF onLabel = QPointF(LabelPanel->mapFromGlobal(globalPos)) / before;
  ZoomStep(direction);
  const float after = LabelPanel->Scale();
  // No step was taken, so there is nothing to scroll.
  if (after == before) return;
  // Scroll so that the same point of the label lies under the pointer again.
  const QPoint inView = ScrollBox1->viewport()->mapFromGlobal(globalPos);
  // Where that point now lies in the holder: at 110 % with the panel at 21, 20 it is 21 + 220, 20
  // + 110 = 241, 130, and scrolling puts it under the pointer's place in the view.
  const QPointF inHolder = QPointF(LabelPanel->pos()) + onLabel * after;
  ScrollBox1->horizontalScrollBar()->setValue(qRound(inHolder.x()) - inView.x());
  ScrollBox1->verticalScrollBar()->setValue(qRound(inHolder.y()) - inView.y());
}

void TQXMainScreen::CloneSelectionClick() {
  // A local copy of the selection, so the loop walks the objects that were selected when it began.
  const QList<TGGraphicControl*> selection = LabelPanel->Handle()->Selection();
  for (TGGraphicControl* o : selection)
    o->CloneCommand();
  UpdateStatusSelection();
}

void TQXMainScreen::UpdateEditMenu(bool showing) {
  // With the menu closed every item is enabled. With it open, Cut, Copy, Delete and Clone need a
  // selection, Paste needs an existing clipboard file and Select All needs at least one object.
  const bool selected = !showing || LabelPanel->Handle()->SelectedCount() > 0;
  for (QAction* a : {mnuCut, mnuCopy, mnuDeleteObjects, mnuClone})
    a->setEnabled(selected);
  mnuPaste->setEnabled(!showing || QFile::exists(LabelPanel->ClipboardFile()));
  mnuSelectAll->setEnabled(!showing || !LabelPanel->LabelObjects().isEmpty());
}

QString TQXMainScreen::StatusLength(double pixels) const {
  // Whole pixels at 100 %, as the design is stored.
  const double inches = RoundHalfEven(pixels / LabelPanel->Scale()) / double(ScreenPixelsPerInch());
  return Settings().UseMM ? QString::number(inches * 25.4, 'f', 1)
                          : QString::number(inches, 'f', 3);
}

void TQXMainScreen::UpdateStatusPointer(const QPoint& globalPos) {
  const QPoint p = LabelPanel->mapFromGlobal(globalPos);
  const QString unit = Settings().UseMM ? QStringLiteral(" mm") : QStringLiteral(" in");
  StatusPointer->setText(StatusLength(p.x()) + QStringLiteral(", ") + StatusLength(p.y()) + unit);
}

void TQXMainScreen::UpdateStatusSelection() {
  const QList<TGGraphicControl*>& selection = LabelPanel->Handle()->Selection();
  if (selection.isEmpty()) {
    StatusSelection->clear();
    return;
  }
  // bounds starts empty, and uniting an empty rectangle with another gives the other, so the first
  // object sets it.
  QRect bounds;
  for (const TGGraphicControl* o : selection)
    bounds |= QRect(o->Left(), o->Top(), o->Width(), o->Height());
  const QString unit = Settings().UseMM ? QStringLiteral(" mm") : QStringLiteral(" in");
  // With more than one object the text starts with their count, for instance "3 objects: ".
  QString text =
      selection.size() > 1 ? QStringLiteral("%1 objects: ").arg(selection.size()) : QString();
  text += QStringLiteral("Position ") + StatusLength(bounds.left()) + QStringLiteral(", ") +
          StatusLength(bounds.top()) + unit + QStringLiteral("   Size ") +
          StatusLength(bounds.width()) + QStringLiteral(" \u00d7 ") +
          StatusLength(bounds.height()) + unit;
  StatusSelection->setText(text);
}

void TQXMainScreen::ShowGridClick() {
  LabelPanel->SetShowGrid(ShowGrid->isChecked());
}

void TQXMainScreen::SnapToGridClick() {
  LabelPanel->SetSnapToGrid(SnapToGrid->isChecked());
}

void TQXMainScreen::ShowArtClick() {
  DoDrawArt();
}

void TQXMainScreen::LabelPanelChangeEvent(QObject*) {
  // Changes made during loads, zooms and start-up are ignored.
  if (!Initializing) SetChangesMade(true);
}

void TQXMainScreen::LabelPanelDroppedObjectEvent(QObject*) {
  // The step is named after the tool ("Text tool" makes "New Text").
  if (QAbstractButton* tool = Pointerbutton->group()->checkedButton();
      tool && tool != Pointerbutton) {
    // The tool's name is its hint before the first line break, so "Barcode tool" followed by its
    // description gives "New Barcode", and "Line Tool" gives "New Line" because the match ignores
    // case.
    QString name =
        tool->toolTip().section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0);
    name = name.trimmed();
    if (name.endsWith(QLatin1String(" tool"), Qt::CaseInsensitive)) name.chop(5);
    History->NameStep(QStringLiteral("New ") + name.trimmed());
  }
  // After any drop the panel returns to selecting, with the pointer button checked.
  LabelPanel->SetPanelState(TLPanelState::psPointing);
  Pointerbutton->setChecked(true);
}

void TQXMainScreen::closeEvent(QCloseEvent* event) {
  // The close box offers to save as Exit does, so closing never loses changes silently.
  if (!Closing && !CheckSaveNeeded()) {
    event->ignore(); // the changes could not be saved: stay open
    return;
  }
  // The flag is reset, so a later close that does not come from Exit asks again.
  Closing = false;
  try {
    SavePreferences();
    TIniFile ini(PreferencesFileName());
    // Preferences and window placement are written on every accepted close.
    SaveWindowPlacement(this, ini);
  } catch (const std::exception&) {
    // Preferences that cannot be written must not keep the program open.
  }
  event->accept();
}

// Returns true when the key was handled here and must go no further.
bool TQXMainScreen::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Enter presses Save and Esc presses Cancel while they are shown.
  if (!(modifiers & ~Qt::KeypadModifier)) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SaveButton->isVisible()) {
      SaveButton->click();
      return true;
    }
    if (key == Qt::Key_Escape && CancelButton->isVisible()) {
      CancelButton->click();
      return true;
    }
  }
  // Ctrl+S is Save's shortcut; while Save is greyed (a design never saved)
  // it reaches Save's command, which beeps.
  if (key == Qt::Key_S && modifiers == Qt::ControlModifier && !mnuSave->isEnabled()) {
    mnuSaveClick();
    return true;
  }
  QScrollBar* bar = ScrollBox1->verticalScrollBar();
  switch (key) {
  // Page Up and Page Down scroll by a single step, and Home and End scroll to the ends of the
  // view.
  case Qt::Key_PageUp:
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    return true;
  case Qt::Key_PageDown:
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    return true;
  case Qt::Key_Home:
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    return true;
  case Qt::Key_End:
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    return true;
  default:
    // Every other key also goes to the panel and is then delivered as usual, since returning false
    // does not stop it.
    LabelPanel->KeyDown(key, modifiers);
    return false;
  }
}

bool TQXMainScreen::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  // With Ctrl held the keypad's plus and minus are the zoom shortcuts, taken on the press.
  if (!(modifiers & Qt::KeypadModifier) || (modifiers & Qt::ControlModifier)) return false;
  if (key == Qt::Key_Plus) {
    ZoomSpinnerUpClick();
    return true;
  }
  if (key == Qt::Key_Minus) {
    ZoomSpinnerDownClick();
    return true;
  }
  return false;
}

bool TQXMainScreen::eventFilter(QObject* watched, QEvent* event) {
  // The holder follows every panel resize, whoever made it.
  if (watched == LabelPanel && event->type() == QEvent::Resize) FitPanelHolder();
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // Key preview: keys aimed at this window (not at a dialog) pass here first.
    // Each key is looked at once: where it is first delivered.
    auto* widget = qobject_cast<QWidget*>(watched);
    // With no focus widget, the window itself counts as the first receiver.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (widget && widget == first && widget->window() == this) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::KeyPress) return FormKeyDown(key->key(), key->modifiers());
      // Repeated releases of a held key are skipped, so holding the keypad plus zooms once.
      if (!key->isAutoRepeat()) return FormKeyUp(key->key(), key->modifiers());
    }
  }
  switch (event->type()) {
  case QEvent::MouseMove:
    // The pointer's place while it is over the label's view.
    if (auto* w = qobject_cast<QWidget*>(watched); w && ScrollBox1->viewport()->isAncestorOf(w))
      UpdateStatusPointer(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    break;
  case QEvent::Leave:
    if (watched == ScrollBox1->viewport()) StatusPointer->clear();
    break;
  case QEvent::Move:
  case QEvent::Resize:
  case QEvent::Show:
  case QEvent::Hide:
    // The selection handle follows the selection; the selection itself is
    // complete once the command that moved the handle is done.
    if (watched == LabelPanel->Handle() && !StatusUpdatePending) {
      // Many move and resize events in one command fold into one queued update, because the flag
      // stops further posts until that update runs.
      StatusUpdatePending = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            StatusUpdatePending = false;
            UpdateStatusSelection();
          },
          Qt::QueuedConnection);
    }
    break;
  case QEvent::MouseButtonRelease:
    if (auto* w = qobject_cast<QWidget*>(watched); w && LabelPanel->isAncestorOf(w))
      UpdateStatusSelection();
    break;
  case QEvent::Wheel:
    // Ctrl+wheel zooms about the pointer.
    if (auto* w = qobject_cast<QWidget*>(watched); w && ScrollBox1->isAncestorOf(w)) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if ((wheel->modifiers() & Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
        // Rolling up zooms in and rolling down zooms out, one step per event; returning true keeps
        // the wheel from also scrolling.
        ZoomAbout(wheel->angleDelta().y() > 0 ? +1 : -1, wheel->globalPosition().toPoint());
        return true;
      }
    }
    break;
  default:
    break;
  }
  // Moving over the tool bar or the button panel brings back the default cursor if another one was
  // set.
  if (event->type() == QEvent::MouseMove && !ScreenCursorIsDefault())
    if (auto* w = qobject_cast<QWidget*>(watched);
        w && (w == Panel1 || w == Panel2 || Panel1->isAncestorOf(w) || Panel2->isAncestorOf(w)))
      SetDefaultCursor();
  // Every event goes on afterwards unless a branch above returned true.
  return QMainWindow::eventFilter(watched, event);
}

void TQXMainScreen::SyncMergeSource() {
  // Merge settings are reloaded whenever the file name differs from the one they were loaded for.
  if (FileName != MergeSourceFile) {
    MergeSource = LoadMergeSettings(FileName);
    MergeSourceFile = FileName;
  }
  if (!StatusMerge) return;
  // Without a merge source, both the status text and its tooltip are cleared.
  StatusMerge->setText(MergeSource
                           ? QStringLiteral("Merge: ") + QFileInfo(MergeSource->FileName).fileName()
                           : QString());
  StatusMerge->setToolTip(MergeSource ? MergeSource->FileName : QString());
}

void TQXMainScreen::CarryMergeSource() {
  // Saves the current merge source under the file name just given and marks it as belonging to
  // that name, so the next SyncMergeSource keeps it rather than loading the new file's settings.
  if (MergeSource && !FileName.isEmpty()) {
    try {
      SaveMergeSettings(FileName, *MergeSource);
    } catch (const std::exception&) {
      // Only the remembering is lost.
    }
  }
  MergeSourceFile = FileName;
}

void TQXMainScreen::mnuMergeDataClick() {
  TMergeDataDialog dialog(this);
  dialog.SetSettings(MergeSource);
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  // Accepted settings, possibly none, replace the source. For a named file they are remembered or
  // forgotten along with it; for an unnamed one they last until the name changes or Save As
  // carries them over.
  MergeSource = dialog.Settings();
  MergeSourceFile = FileName;
  if (!FileName.isEmpty()) {
    try {
      if (MergeSource)
        SaveMergeSettings(FileName, *MergeSource);
      else
        ForgetMergeSettings(FileName);
    } catch (const std::exception&) {
      ShowInformation(QStringLiteral("The data source cannot be remembered: the preferences "
                                     "file cannot be written."));
    }
  }
  SyncMergeSource();
}
