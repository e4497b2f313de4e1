#pragma once

// The design panel: the label surface, its selection handle, rubber band, private clipboard,
// alignment and zoom.

#include "design/GGraphc.h"
#include "document/Layout.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class TGHandle;
class TGFrameOverlay;

// Grid and snapping step.
enum class TGridSize { gs4x4 = 0, gs8x8 = 1 };

// Clipboard commands of the design panel.
enum class TClipboardKind { ckCut = 0, ckCopy = 1, ckPaste = 2, ckDelete = 3 };

// What the panel's private clipboard and the objects' "Clone" need from the
// label filer: the filer installs an implementation with
// TGBasePanel::SetObjectFiler. Without one, Cut, Copy, Paste and Clone do
// nothing (nothing is deleted that could not be kept).
class TGObjectFiler {
public:
  virtual ~TGObjectFiler() = default;
  // Writes the objects, in this order, to fileName, replacing it. False when
  // the file could not be written (a cut then keeps the objects).
  virtual bool WriteObjects(const QList<TGGraphicControl*>& objects, const QString& fileName) = 0;
  // Reads every object of fileName as a new child of panel, owned by owner,
  // each moved 15 pixels right and down. Nothing when the file is missing.
  virtual void ReadPasted(QObject* owner, TGBasePanel& panel, const QString& fileName) = 0;
  // A copy of object as a new child of panel with the same owner, same place.
  virtual void CloneObject(TGGraphicControl& object, QObject* owner, TGBasePanel& panel) = 0;
};

// The design surface on which one label is composed: sized like one label at
// the current zoom, painted white with the label's outline, optional artwork
// and grid; its children are the label objects and one selection handle.
class TGBasePanel : public QWidget {
  Q_OBJECT
public:
  using TNotifyEvent = ::TNotifyEvent;

  explicit TGBasePanel(QWidget* parent = nullptr);
  ~TGBasePanel() override;

  // The owner of the objects this panel creates (default: its window).
  QObject* Owner() const;
  void SetOwner(QObject* owner) { FOwner = owner; }

  static void SetObjectFiler(TGObjectFiler* filer);
  static TGObjectFiler* ObjectFiler();

  float Scale() const { return FScale; }
  // Zoom: rescales the panel and its objects by s / Scale; never reports a change.
  virtual void SetScale(float s);

  // Holds the panel at zoom 1 for one scope (label files and label sizes are
  // in unzoomed pixels) and gives the zoom back when the scope ends, also when
  // it is left by an exception; Restore gives it back earlier. A panel already
  // at zoom 1 is not touched.
  class TAtZoomOne {
  public:
    explicit TAtZoomOne(TGBasePanel* panel) : Panel(panel), FZoom(panel->Scale()) {
      if (FZoom != 1.0f) Panel->SetScale(1.0f);
    }
    ~TAtZoomOne() { Restore(); }
    TAtZoomOne(const TAtZoomOne&) = delete;
    TAtZoomOne& operator=(const TAtZoomOne&) = delete;

    // The zoom the panel had, and gets back.
    float Zoom() const { return FZoom; }
    void Restore() {
      if (Panel && FZoom != 1.0f) Panel->SetScale(FZoom);
      Panel = nullptr;
    }

  private:
    TGBasePanel* Panel;
    float FZoom;
  };

  // Runs work with every label object at zoom 1 and gives the objects the
  // panel's zoom back after it, objects added meanwhile included. Unlike
  // TAtZoomOne the panel keeps its size and no events run: a snapshot of the
  // design at another zoom neither repaints nor scrolls. Reports no change.
  void AtObjectZoomOne(const std::function<void()>& work);
  // Runs work, which writes the design, with the objects' stored bounds at
  // zoom 1 (see TGGraphicControl::StoredBounds): the same bytes as writing
  // inside AtObjectZoomOne, without moving a single object.
  void WriteAtZoomOne(const std::function<void()>& work);
  bool WritingAtZoomOne() const { return FWritingAtZoomOne; }

  TLabelShapeType Shape() const { return FShape; }
  void SetShape(TLabelShapeType shape);
  bool DrawOutline() const { return FDrawOutline; }
  void SetDrawOutline(bool value);
  TGridSize GridSize() const { return FGridSize; }
  void SetGridSize(TGridSize value);
  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool value);
  bool SnapToGrid() const { return FSnapToGrid; }
  virtual void SetSnapToGrid(bool value);
  bool Pointing() const { return FPointing; }
  void SetPointing(bool value) { FPointing = value; }
  bool Printing() const { return FPrinting; }
  void SetPrinting(bool value) { FPrinting = value; }
  bool PreviewMode() const { return FPreviewMode; }
  void SetPreviewMode(bool value) { FPreviewMode = value; }
  bool Rescaling() const { return FRescaling; }

  // Background art stretched over the label and clipped to its outline.
  const QPixmap& Picture() const { return FPicture; }
  void SetPicture(const QPixmap& picture);
  const QPixmap& ColorPicture() const { return FColorPicture; }
  void SetColorPicture(const QPixmap& picture);

  TNotifyEvent LabelChangedEvent;
  TNotifyEvent DroppedObjectEvent;
  TNotifyEvent OnDblClick;

  TGHandle* Handle() const { return FHandle; }
  QMenu* PanelMenu() const { return FPanelMenu; }
  QString ClipboardFile() const { return FClipboardFile; }
  // The panel whose clipboard file and scratch file are deleted at its
  // destruction: only the main window's; other panels (print preparation)
  // leave the user's clipboard alone.
  bool OwnsClipboardFile() const { return FOwnsClipboardFile; }
  void SetOwnsClipboardFile(bool value) { FOwnsClipboardFile = value; }
  QString TempFileName() const { return FTempFileName; }
  // The rubber band as (left, top, right, bottom).
  QRect RubberRect() const { return QRect(RubberL, RubberT, RubberR - RubberL, RubberB - RubberT); }
  bool RubberBanding() const { return FRubberBanding; }

  // Label objects among the children, in child (z) order.
  QList<TGGraphicControl*> LabelObjects() const;

  // Fires LabelChangedEvent unless the panel is rescaling.
  void DoLabelChanged();
  // Refits the handle to the selection after the current event.
  void PostHandleUpdate();
  // Puts the selection handle (and the arrow-key frames) above every object,
  // so that a new or raised object never hides the selection's markers nor
  // takes the presses meant for the selection.
  void KeepHandleOnTop();
  // An object read from a stream has finished loading: the handle goes on top
  // if objects were added during the read.
  void ObjectLoaded();
  void HookObject(QObject* object);
  void HookAllObjects();
  void AddObject(TGGraphicControl* object, const QRect& rect);
  // prefix + "1" ... prefix + "1000": the first name the owner does not use.
  QString UniqueName(const QString& prefix) const;
  void ClipboardAction(TClipboardKind kind);
  void ObjectClipboardAction(TGGraphicControl* object, TClipboardKind kind);
  // Clears the selection and frees every label object, last child first.
  virtual void ClearAll();
  void NextLabelAll();
  void StartPrintRunAll();
  // Frees an object: hidden, off the panel and nameless at once, deleted after
  // the event.
  static void FreeObject(TGGraphicControl* object);

  virtual void CreateObject(const QRect& rect);
  virtual void ObjectMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                               int x, int y);
  virtual void AfterClone() {}
  virtual void PrintAll(TBaseReport& report, double x, double y);
  virtual void PullObjectsInside();
  virtual void DeleteObjectsOutside();

  void ObjectMouseMove(QObject* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                       int x, int y);
  void ObjectMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                     int y);
  void HandleMouseDown(QObject* handle, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                       int y);
  void ObjectDblClick(QObject* sender);

  // Mouse on the panel itself, in panel coordinates (rubber band).
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void SelectInRect(const QRect& r, Qt::KeyboardModifiers shift);

  // Key handling (clipboard keys, Delete); the main window and the handle
  // pass keys here. True when the key was a command.
  virtual bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Panel menu commands.
  void UpdatePanelMenu();
  void BringToFrontClick();
  void SendToBackClick();
  void AlignLeftClick();
  void AlignRightClick();
  void AlignTopsClick();
  void AlignBottomsClick();
  void CenterVerticallyClick();
  void CenterHorizontallyClick();
  void LockAllClick();
  void UnlockAllClick();
  void MarkAllSelectableClick();
  void MarkAllUnselectableClick();
  void SelectAllClick();
  void FontClick();

  // Dotted frames over everything on the panel, toggled like XOR drawing:
  // drawing the same rectangle (right/bottom exclusive) again removes it.
  void DrawXorFrame(const QRect& r);
  QList<QRect> XorFrames() const;

  // Paints the label's background (white, art, outline, grid) as composed
  // off screen.
  void Paint(QPainter& painter);
  // The composed background at the current size and settings.
  const QImage& Background();

protected:
  void childEvent(QChildEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  float FScale = 1.0f;
  QSize FUnscaledSize; // the label's size at zoom 1
  QSize FZoomedSize;   // the size the last zoom gave

private:
  void BuildPanelMenu();
  void ComposeBackground();
  void InvalidateBackground();
  bool SomethingSelected() const;

  QPointer<QObject> FOwner;
  TLabelShapeType FShape = TLabelShapeType::lsRoundRect;
  bool FDrawOutline = true;
  TGridSize FGridSize = TGridSize::gs4x4;
  bool FShowGrid = false;
  bool FSnapToGrid = false;
  bool FPointing = true;
  bool FPrinting = false;
  bool FPreviewMode = false;
  bool FRescaling = false;
  bool FWritingAtZoomOne = false;
  bool FHandleRaisePending = false; // objects were added while being read
  bool FHandleUpdatePosted = false; // a refit of the handle is queued
  bool FRubberBanding = false;
  bool FOwnsClipboardFile = false;
  quint32 LastPasteTime = 0;
  QPixmap FPicture;
  QPixmap FColorPicture;
  QImage FBackground;
  bool BackgroundValid = false;
  TGHandle* FHandle = nullptr;
  TGFrameOverlay* FOverlay = nullptr;
  QWidget* FFreed = nullptr; // hidden: freed objects wait here to be deleted
  QMenu* FPanelMenu = nullptr;
  QString FClipboardFile;
  QString FTempFileName;
  // Rubber band: left/top where the button went down, right/bottom the current point.
  int RubberL = 0, RubberT = 0, RubberR = 0, RubberB = 0;

public:
  // Panel menu items, enabled by UpdatePanelMenu.
  QAction *mnuBringToFront = nullptr, *mnuSendToBack = nullptr, *mnuCut = nullptr,
          *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuDelete = nullptr, *mnuAlignLeft = nullptr,
          *mnuAlignRight = nullptr, *mnuAlignTops = nullptr, *mnuAlignBottoms = nullptr,
          *mnuCenterVertically = nullptr, *mnuCenterHorizontally = nullptr, *mnuLockAll = nullptr,
          *mnuUnlockAll = nullptr, *mnuMarkAllSelectable = nullptr,
          *mnuMarkAllUnselectable = nullptr, *mnuSelectAll = nullptr, *mnuFont = nullptr;
};
