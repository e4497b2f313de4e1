#pragma once

#include "document/Layout.h"
#include "print/MergeData.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class TGTagoraPanel32;
class TGraphicPanel;
class TQuickTipsAssistant;
class TRecentFiles;
class TReportPrinter;
class TUndoHistory;

// The program's only document window: one label design on the label panel,
// the current sheet layout, the file it came from and whether it has unsaved
// changes, with the document, print and layout commands.
class TQXMainScreen : public QMainWindow {
  Q_OBJECT
public:
  explicit TQXMainScreen(QWidget* parent = nullptr);
  ~TQXMainScreen() override;

  // First activation: placement, reopening the newest recent file, sizing the
  // panel, looking for a printer. Later calls do nothing.
  void FormActivate();

  // Document state.
  bool Initializing = true;
  QString AppliedShape;
  QString FileName;
  bool ChangesMade = false;
  bool PrinterAvailable = false;
  // The report engine's printer, created at first activation when printing can go somewhere.
  std::unique_ptr<TReportPrinter> ReportPrinter;
  TRecentFiles* RecentFiles = nullptr;
  TWindowLayout LabelLayout;
  // Undo and redo of every change to the design.
  TUndoHistory* History = nullptr;

  // Controls, named after their role.
  TGTagoraPanel32* LabelPanel = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  TGraphicPanel* GraphicPanel1 = nullptr;
  TGraphicPanel* GraphicPanel2 = nullptr;
  QPushButton* PrintNow = nullptr;
  QPushButton* Assistbutton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* Helpbutton = nullptr;
  QPushButton* MouseHelpButton = nullptr;
  QPushButton* CloseButton = nullptr;
  QToolButton* Pointerbutton = nullptr;
  QToolButton* ShowGrid = nullptr;
  QToolButton* SnapToGrid = nullptr;
  QToolButton* ShowArt = nullptr;
  QToolButton* ZoomUpButton = nullptr;
  QToolButton* ZoomDownButton = nullptr;
  QLabel* ZoomCaption = nullptr;
  // Status bar: the pointer's place on the label and the selection's place
  // and size, in inches or millimetres (the unit of the user-defined layout).
  QLabel* StatusPointer = nullptr;
  QLabel* StatusSelection = nullptr;

  // Menu items the commands enable, check or rename.
  QMenu* FileMenu = nullptr;
  QAction* mnuSave = nullptr;
  QAction* mnuSaveAs = nullptr;
  QAction* mnuExport = nullptr;
  QAction* mnuPrint = nullptr;
  QAction* PrinterFineTuning1 = nullptr;
  QAction* mnuPrintSetup = nullptr;
  QAction* mnuUndo = nullptr;
  QAction* mnuRedo = nullptr;
  QAction* mnuDefaultFont = nullptr;
  QMenu* mnuChangeLabelLayout = nullptr;
  QAction* mnuCut = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuDeleteObjects = nullptr;
  QAction* mnuClone = nullptr;
  QAction* mnuSelectAll = nullptr;
  QAction* mnushowHints = nullptr;
  QAction* mnuBonusArtwork = nullptr;

  void SetChangesMade(bool flag);
  void SetButtons();
  void SetTemplateCaption();
  void SetDefaultFontCaption();

  // The preferences file's values (Settings()), with the default font on the
  // label panel and the check mark of "Show Hints".
  void LoadPreferences();
  void SavePreferences();
  // SavePreferences for a command: a file that cannot be written ends the
  // command with the error's text shown (false); the program and the design stay.
  bool TrySavePreferences();

  void LoadDefaultTemplateValues();
  void SetLabelSizeFromInches(const QString& shape, double height, double width);
  bool GetLayoutFromTemplate(bool newDocument);
  bool GetUserDefinedLayout();
  void SetArtButton();
  void DoDrawArt();

  // File commands (FileCommands.cpp).
  // Offers to save unsaved changes. False when the user chose to save and the
  // save was cancelled or failed: the caller must then keep the design.
  bool CheckSaveNeeded();
  // The name is taken by value: callers pass FileName or a recent-file entry,
  // both of which the opening changes.
  void OpenLabelFile(QString name);
  // Stores the design at zoom 1 without the objects outside the label; false
  // (and the user told) when the file could not be written.
  bool SaveLabelFile(const QString& name);
  // The first "QXnnnn.QX" (0001, 0002, ...) that does not exist in folder.
  static QString SuggestSaveAsName(const QString& folder);
  void Open1Click();
  void Delete1Click();
  void mnuSaveClick();
  void mnuSaveAsClick();
  // File > Export...: the label as a PNG picture or an SVG drawing.
  void mnuExportClick();
  void SaveButtonClick();
  void CancelButtonClick();
  void RecentFileClick(const QString& name);

  // Command handlers.
  void mnuNewFromTemplateClick();
  void mnuNewUserDefinedLayoutClick();
  void mnuChangeFromTemplateClick();
  void mnuChangeUserDefinedLayoutClick();
  void mnuPrintClick();
  void PrinterFineTuning1Click();
  void mnuPrintSetupClick();
  void mnuDefaultFontClick();
  void Exit1Click();
  void mnushowHintsClick();
  void AboutClick();
  // Help and assistance.
  TQuickTipsAssistant* QuickTipsAssistant = nullptr;
  void ConfigurationInformation1Click();
  void AssistbuttonClick();
  // A design named on the command line or handed over by a second copy:
  // offers to save the changes, then opens it.
  void OpenFileFromCommandLine(const QString& name);
  void ZoomSpinnerUpClick();
  void ZoomSpinnerDownClick();
  void ShowGridClick();
  void SnapToGridClick();
  void ShowArtClick();
  // Ctrl+0: back to 100 %.
  void ZoomActualSizeClick();
  // Clones every selected object (Ctrl+D); the copies become the selection.
  void CloneSelectionClick();
  void LabelPanelChangeEvent(QObject* sender);
  // Shows the selection's place and size in the status bar.
  void UpdateStatusSelection();
  void LabelPanelDroppedObjectEvent(QObject* sender);

  // Mail merge: the design's data source, remembered per design file in the
  // preferences file and named in the status bar.
  std::optional<TMergeSettings> MergeSource;
  QString MergeSourceFile; // the design file MergeSource belongs to
  QAction* mnuMergeData = nullptr;
  QLabel* StatusMerge = nullptr;
  // "Insert Field" in the text boxes of the object dialogs.
  class TMergeFieldMenu* FieldMenu = nullptr;
  // "File > Merge Data...": the data source dialog.
  void mnuMergeDataClick();
  // Follows the design file: another file brings its own data source (or
  // none), and the status bar names it.
  void SyncMergeSource();
  // A design saved under a new name keeps its data source.
  void CarryMergeSource();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateMenus();
  void CreateHistory();
  QWidget* CreateToolbar();
  QWidget* CreateButtonPanel();
  void FitPanelHolder();
  void ZoomStep(int direction); // +1 in, -1 out
  void ApplyZoom(float scale);
  // A zoom step that keeps the point of the label under the pointer in place.
  void ZoomAbout(int direction, const QPoint& globalPos);
  void UpdateEditMenu(bool showing);
  void UpdateStatusPointer(const QPoint& globalPos);
  // A length in label pixels at the current zoom, in the status bar's unit.
  QString StatusLength(double pixels) const;
  void ApplyLayoutChange(bool artWasDown);
  bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
  // Save As; true when the design was written (false when cancelled or failed).
  bool SaveAs();

  QWidget* PanelHolder = nullptr;
  bool Activated = false;
  bool StatusUpdatePending = false;
  bool Closing = false;
};

// Shows or hides every hint (tooltip) of the program.
void SetShowHints(bool show);
