#pragma once

// The rich text engine's editing control and its toolbar: a page of the
// label's size, laid out in twips and shown at a zoom, edited in place.

#include <QColor>
#include <QGraphicsView>
#include <QTextCharFormat>
#include <QToolBar>

class QComboBox;
class QFontComboBox;
class QGraphicsTextItem;
class QTextDocument;

// The editing control. Its document is laid out like the renderer's (a page
// in twips, no margins, word wrap) and shown at Zoom percent, so the lines
// break where they break on the label.
class TWPRichEdit : public QGraphicsView {
  Q_OBJECT
public:
  explicit TWPRichEdit(QWidget* parent = nullptr);
  ~TWPRichEdit() override;

  // Takes a copy of the document.
  void SetDocument(const QTextDocument& source);
  QTextDocument& Document() { return *Doc; }
  void SetPageSize(int widthTwips, int heightTwips);
  QSizeF PageSize() const;
  int Zoom() const { return FZoom; }
  void SetZoom(int percent);
  void SetPageColor(const QColor& color);
  QColor PageColor() const { return FPageColor; }

  QTextCursor TextCursor() const;
  void SetTextCursor(const QTextCursor& cursor);
  // Applies a character format to the selection, or to the word at the
  // caret and what is typed next when nothing is selected.
  void MergeCharFormat(const QTextCharFormat& format);
  void SetAlignment(Qt::Alignment alignment);
  // Clipboard commands of the control.
  void Copy();
  void Cut();
  void Paste();
  // The caret at the start and the keyboard focus in the text.
  void FocusText();

signals:
  // The caret moved or the text changed: the toolbar shows the format there.
  void CursorMoved();

protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  void SendKey(const QKeySequence& keys);
  void ApplyView();

  QGraphicsScene* Scene = nullptr;
  QGraphicsTextItem* Item = nullptr;
  QTextDocument* Doc = nullptr;
  int FZoom = 100;
  QColor FPageColor = Qt::white;
};

// The toolbar bound to an editing control: font, size (from 6 points) and
// colour lists, normal, bold, italic, underline, the four paragraph
// alignments, copy, cut and paste.
class TWPToolBar : public QToolBar {
  Q_OBJECT
public:
  explicit TWPToolBar(QWidget* parent = nullptr);
  void SetEditor(TWPRichEdit* editor);
  // Shows the format at the editor's caret.
  void UpdateFromEditor();

  QFontComboBox* FontList = nullptr;
  QComboBox* SizeList = nullptr;
  QComboBox* ColorList = nullptr;
  QAction* NormalAction = nullptr;
  QAction* BoldAction = nullptr;
  QAction* ItalicAction = nullptr;
  QAction* UnderlineAction = nullptr;
  QAction* LeftAction = nullptr;
  QAction* RightAction = nullptr;
  QAction* JustifyAction = nullptr;
  QAction* CenterAction = nullptr;
  QAction* CopyAction = nullptr;
  QAction* CutAction = nullptr;
  QAction* PasteAction = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplySize(const QString& text);

  TWPRichEdit* Editor = nullptr;
  bool Updating = false;
};
