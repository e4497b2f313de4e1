/*
 * Tests of the rich text label: its defaults, how its document is stored as RTF data, a label file
 * round trip, zoom, painting of the background, its menu items, the editor dialog and printing to
 * PDF. Dialogs are answered by a TScriptedDialogs: a test pushes a handler, colour or file answer
 * before the call that opens the dialog, and each handler checks the editor and returns the
 * dialog's result. FillMixed gives the tests a document that wraps, so layout and line breaks can
 * be compared. The panel tests use TDesignTest and create the label with the rich text tool.
 */
#include "objects/text/Gprichl.h"

#include "../design/DesignFixture.h"
#include "common/TestSeams.h"
#include "common/TestStream.h"
#include "document/LabelObjectFiler.h"
#include "document/Layout.h"
#include "objects/text/Gprichle.h"
#include "platform/Screen.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "richtext/WPRichEdit.h"
#include "richtext/WPRtfReader.h"

#include <QBuffer>
#include <QFrame>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A document of a few words in two fonts, sizes and colours, centred.
void FillMixed(QTextDocument& doc) {
  // Two fonts from the font table. \fs counts half points, so the text is 10 and 14 point, with
  // "fonts" in red bold and the paragraph centred by \qc. The text is long enough to wrap into at
  // least three lines on a 100-pixel label, as the zoom test asserts.
  ReadRtf("{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}"
          "{\\colortbl;\\red255\\green0\\blue0;}"
          "\\pard\\qc\\f0\\fs20 Mixed \\f1\\fs28\\cf1\\b fonts\\b0\\cf0\\f0\\fs20  on a label "
          "with words enough to wrap\\par}",
          doc);
}

// Returns the first action whose caption matches exactly, or nullptr. Callers that trigger the
// result assume the item is there.
QAction* MenuItem(QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

} // namespace

TEST(RichTextLabel, StartsFramedTransparentWhiteAndEmpty) {
  TGPRichBaseLabel label;
  EXPECT_EQ(label.size(), QSize(190, 33));
  EXPECT_EQ(label.BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_TRUE(label.Transparent());
  EXPECT_EQ(label.BGColor(), 0xFFFFFF);
  EXPECT_TRUE(label.RTFText().IsEmpty());
  EXPECT_NE(label.Renderer(), nullptr);
  ASSERT_TRUE(label.ObjectMenu());
  // Only that each item is present is checked, not where it sits in the menu.
  for (const char* item : {"Transparent", "Background Color", "Border", "Edit"})
    EXPECT_TRUE(MenuItem(label.ObjectMenu(), item)) << item;
  EXPECT_TRUE(label.BorderItem->isChecked());
}

// The document goes to the file as "RTFText.Data": RTF and four zero bytes,
// only when there is text; it reads back to the same RTF.
TEST(RichTextLabel, StoresItsDocumentAsRtfDataOnlyWhenNotEmpty) {
  TGTagoraPanel32::RegisterObjectClasses();
  TGPRichBaseLabel empty;
  // With no text there is no RTFText property. Each other expected substring is a property name
  // followed by its value; before "bsSingle" and "clWhite" comes their length, 8 and 7.
  const QByteArray none = WriteComponent(&empty);
  EXPECT_FALSE(none.contains("RTFText"));
  EXPECT_TRUE(none.contains("BorderStyle\x07\x08"
                            "bsSingle"));
  EXPECT_TRUE(none.contains("Transparent\x09"));
  EXPECT_TRUE(none.contains("BGColor\x07\x07"
                            "clWhite"));

  TGPRichBaseLabel label;
  QTextDocument doc;
  FillMixed(doc);
  label.SetRTFText(doc);
  label.SetTransparent(false);
  label.SetBGColor(0x00FFFF);
  const QByteArray data = WriteComponent(&label);
  // \x0c is 12, the length of "RTFText.Data", and \x0a is the tag that follows. So the 4-byte
  // length starts at at + 1 + 12 + 1 = at + 14, and the block starts 4 bytes later at at + 18.
  const qsizetype at = data.indexOf("\x0cRTFText.Data\x0a");
  ASSERT_GE(at, 0);
  // Name length, name, tag 10, a 4-byte length, the block.
  const QByteArray head = data.mid(at + 14, 4);
  ASSERT_EQ(head.size(), 4);
  const qsizetype n = qFromLittleEndian<quint32>(head.constData());
  const QByteArray block = data.mid(at + 18, n);
  const QByteArray rtf = label.RTFText().Rtf();
  // The stored length counts the RTF plus the four zero bytes after it.
  EXPECT_EQ(block, rtf + QByteArray(4, '\0'));

  QObject owner;
  std::unique_ptr<QObject> read(ReadComponent(data, &owner));
  auto* back = qobject_cast<TGPRichBaseLabel*>(read.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->RTFText().Rtf(), rtf);
  EXPECT_FALSE(back->Transparent());
  EXPECT_EQ(back->BGColor(), 0x00FFFF);
  // Writing the object read back must give the same bytes, so no property is lost, added or
  // reordered on the way through.
  EXPECT_EQ(WriteComponent(back), data);
}

// A label file with rich text reads and saves again byte for byte.
TEST(RichTextLabel, LabelFileReSavesUnchanged) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TGTagoraPanel32 panel;
  auto* label = new TGPRichBaseLabel(&owner);
  label->setParent(&panel);
  // With the same name in both panels, the name bytes in the two files agree.
  label->setObjectName("Component0"); // the name the reader gives it
  label->setGeometry(5, 6, 180, 60);
  QTextDocument doc;
  FillMixed(doc);
  label->SetRTFText(doc);
  const TLabelLayout layout = DefaultLabelLayout();
  QByteArray first;
  {
    QBuffer out(&first);
    out.open(QIODevice::WriteOnly);
    TGLabelObjectFiler().WriteLabelFile(&panel, out, layout);
  }
  QObject owner2;
  TGTagoraPanel32 panel2;
  TLabelLayout layout2;
  QBuffer in(&first);
  in.open(QIODevice::ReadOnly);
  // The file is read into a new owner, panel and layout, so nothing from the first panel carries
  // over to the second save.
  TGLabelObjectFiler().ReadLabelFile(&owner2, &panel2, layout2, in);
  ASSERT_EQ(panel2.LabelObjects().size(), 1);
  auto* read = qobject_cast<TGPRichBaseLabel*>(panel2.LabelObjects().first());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->RTFText().PlainText(), label->RTFText().PlainText());
  QByteArray second;
  QBuffer out(&second);
  out.open(QIODevice::WriteOnly);
  TGLabelObjectFiler().WriteLabelFile(&panel2, out, layout2);
  EXPECT_EQ(second, first);
}

// At zoom 2 a 200 x 100 label lays out on its zoom-1 page (1500 x 750 twips
// at 96 pixels per inch) shown at 200 %: the lines break where they break at
// zoom 1, on the label and in its editor.
TEST(RichTextLabel, ZoomKeepsThePageAndTheLineBreaks) {
  TScriptedDialogs dialogs;
  TGPRichBaseLabel label;
  label.setGeometry(0, 0, 100, 50);
  QTextDocument doc;
  FillMixed(doc);
  label.SetRTFText(doc);
  QImage image(200, 100, QImage::Format_RGB32);
  {
    QPainter p(&image);
    label.DrawRichText(p);
  }
  TWPRichText* r = label.Renderer();
  ASSERT_TRUE(r);
  // 100 by 50 pixels at 96 pixels per inch and 1440 twips per inch makes 1500 by 750 twips. The
  // lines laid out here at zoom 100 are the reference.
  EXPECT_EQ(r->PageSize(), QSizeF(1500, 750));
  EXPECT_EQ(r->Zoom(), 100);
  const QStringList lines = r->LaidOutLines();
  ASSERT_GE(lines.size(), 3) << lines.join('|').toStdString();

  // Scale 2 doubles the label to 200 by 100, but PageTwips stays 1500 by 750. The renderer
  // therefore zooms to 200 instead of growing the page, and the line breaks stay put.
  label.SetScale(2.0f);
  ASSERT_EQ(label.size(), QSize(200, 100));
  EXPECT_EQ(label.PageTwips(), QSize(1500, 750));
  {
    QPainter p(&image);
    label.DrawRichText(p);
  }
  EXPECT_EQ(r->PageSize(), QSizeF(1500, 750));
  EXPECT_EQ(r->Zoom(), 200);
  EXPECT_EQ(r->LaidOutLines(), lines);

  dialogs.DialogHandlers.push_back([&](QDialog& d) {
    auto& editor = dynamic_cast<TRichTextLabelEditor&>(d);
    EXPECT_EQ(editor.windowTitle(), "Rich Text Editor");
    EXPECT_EQ(editor.WPRichText1->PageSize(), QSizeF(1500, 750));
    EXPECT_EQ(editor.WPRichText1->Zoom(), 200);
    EXPECT_EQ(editor.WPPanel->size(), QSize(201, 101));
    // A new renderer with the editor's document on the zoom-1 page must break the lines as the
    // label did.
    TWPRichText copy;
    copy.SetDocument(editor.WPRichText1->Document());
    copy.SetPageSize(1500, 750);
    EXPECT_EQ(copy.LaidOutLines(), lines);
    // Rejecting the editor makes EditRichText return false, as asserted below.
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(label.EditRichText());
  EXPECT_EQ(dialogs.DialogTitles, QStringList{"Rich Text Editor"});
}

// Transparent: what lies under the label shows; opaque: BGColor fills it.
TEST(RichTextLabel, OpaqueLabelFillsWithItsBackgroundColour) {
  TGPRichBaseLabel label;
  label.setGeometry(0, 0, 120, 40);
  label.SetBorderStyle(TBorderStyle::bsNone);
  auto draw = [&] {
    QImage image(120, 40, QImage::Format_RGB32);
    // Green underneath: a transparent label leaves it showing at the centre pixel.
    image.fill(Qt::green);
    QPainter p(&image);
    label.DrawRichText(p);
    return image;
  };
  EXPECT_EQ(draw().pixel(60, 20), QColor(Qt::green).rgb());
  label.SetTransparent(false);
  label.SetBGColor(0xFF0000); // blue: low byte red
  const QImage opaque = draw();
  EXPECT_EQ(opaque.pixel(60, 20), qRgb(0, 0, 255));
  // With no border even the corner pixel is the background. After bsSingle the same pixel is the
  // black frame.
  EXPECT_EQ(opaque.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(label.Renderer()->PageColor(), QColor(0, 0, 255));
  label.SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_EQ(draw().pixel(0, 0), qRgb(0, 0, 0));
}

TEST(RichTextLabel, BackgroundColourFromTheMenuMakesTheLabelOpaque) {
  TScriptedDialogs dialogs;
  TGPRichBaseLabel label;
  // The queued colour answers the colour dialog that the menu item opens. 0, 255, 0 is stored as
  // 0x00FF00, and picking a colour turns Transparent off.
  dialogs.ColorAnswers.push_back(QColor(0, 255, 0));
  MenuItem(label.ObjectMenu(), "Background Color")->trigger();
  EXPECT_EQ(label.BGColor(), 0x00FF00);
  EXPECT_FALSE(label.Transparent());
  // Border starts checked, from bsSingle, so triggering it switches to bsNone.
  MenuItem(label.ObjectMenu(), "Border")->trigger();
  EXPECT_EQ(label.BorderStyle(), TBorderStyle::bsNone);
}

// The editor: OK takes the edited document, Cancel leaves the label as it
// was; the toolbar formats the selection.
TEST(RichTextLabel, EditorOkTakesTheDocumentCancelKeepsTheLabel) {
  TScriptedDialogs dialogs;
  TGPRichBaseLabel label;
  dialogs.DialogHandlers.push_back([&](QDialog& d) {
    auto& editor = dynamic_cast<TRichTextLabelEditor&>(d);
    TWPRichEdit* control = editor.WPRichText1;
    QTextCursor c(&control->Document());
    c.insertText("Hello world");
    // After the insert the cursor sits at 11. Moving to the start of the word with the anchor kept
    // selects "world" (6 to 11), so bold covers only that word: two formats, the second starting
    // at 6.
    c.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    control->SetTextCursor(c);
    editor.WPToolBar1->BoldAction->trigger();
    editor.WPToolBar1->CenterAction->trigger();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(label.EditRichText());
  EXPECT_EQ(label.RTFText().PlainText(), "Hello world");
  const QTextBlock b = label.RTFText().Document().begin();
  EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  ASSERT_EQ(b.textFormats().size(), 2);
  EXPECT_NE(b.textFormats()[0].format.toCharFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(b.textFormats()[1].format.toCharFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(b.textFormats()[1].start, 6);

  // A snapshot of the RTF. The cancel handler then edits the editor's document, and none of that
  // may reach the label.
  const QByteArray before = label.RTFText().Rtf();
  dialogs.DialogHandlers.push_back([&](QDialog& d) {
    auto& editor = dynamic_cast<TRichTextLabelEditor&>(d);
    QTextCursor(&editor.WPRichText1->Document()).insertText("changed ");
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(label.EditRichText());
  EXPECT_EQ(label.RTFText().Rtf(), before);
}

// Copy, cut and paste of the toolbar work on the editor's selection and keep
// the formatting.
TEST(RichTextLabel, EditorCopyCutAndPaste) {
  TRichTextLabelEditor editor;
  TWPRichEdit* control = editor.WPRichText1;
  QTextDocument doc;
  // The RTF reads as "bold plain" with "bold" in bold. Positions 0 to 4 select "bold", and pasting
  // it at the end gives "bold plainbold" with a bold tail. Then 4 to 10 selects " plain", and
  // cutting it leaves "boldbold".
  ReadRtf("{\\rtf1 \\b bold\\b0  plain}", doc);
  control->SetDocument(doc);
  QTextCursor c(&control->Document());
  c.setPosition(0);
  c.setPosition(4, QTextCursor::KeepAnchor);
  control->SetTextCursor(c);
  editor.WPToolBar1->CopyAction->trigger();
  c.movePosition(QTextCursor::End);
  control->SetTextCursor(c);
  editor.WPToolBar1->PasteAction->trigger();
  EXPECT_EQ(control->Document().toPlainText(), "bold plainbold");
  const QTextBlock b = control->Document().begin();
  EXPECT_EQ(b.textFormats().back().format.toCharFormat().fontWeight(), QFont::Bold);
  c.setPosition(4);
  c.setPosition(10, QTextCursor::KeepAnchor);
  control->SetTextCursor(c);
  editor.WPToolBar1->CutAction->trigger();
  EXPECT_EQ(control->Document().toPlainText(), "boldbold");
}

// Zoom buttons step by 10 between 50 and 100 % and scale the page panel from
// the size and zoom it had when the editor opened.
TEST(RichTextLabel, EditorZoomButtonsStayBetween50And100) {
  TRichTextLabelEditor editor;
  editor.WPPanel->resize(191, 34);
  editor.WPRichText1->SetZoom(100);
  // The reference is 191 by 34 at zoom 100, so zooming in at once stays at the 100 cap and the
  // size does not change.
  editor.TakeReference();
  editor.ZoomInClick();
  EXPECT_EQ(editor.WPRichText1->Zoom(), 100);
  EXPECT_EQ(editor.WPPanel->size(), QSize(191, 34));
  editor.ZoomOutClick();
  EXPECT_EQ(editor.WPRichText1->Zoom(), 90);
  // Sizes are scaled from the reference, not from the last step: 191 times 0.9 and 34 times 0.9.
  EXPECT_EQ(editor.WPPanel->size(), QSize(172, 31)); // 171.9, 30.6
  for (int i = 0; i < 6; ++i)
    editor.ZoomOutClick();
  EXPECT_EQ(editor.WPRichText1->Zoom(), 50);
  EXPECT_EQ(editor.WPPanel->size(), QSize(96, 17)); // 95.5 and 17: halves to even
  editor.ZoomInClick();
  // 60 % of the reference size, not a step up from the 50 % size.
  EXPECT_EQ(editor.WPRichText1->Zoom(), 60);
}

class RichTextPanelTest : public TDesignTest {
protected:
  // One dialog script per test, so handlers pushed in a test answer the editor the panel opens.
  TScriptedDialogs Dialogs;
};

// The rich text tool makes a framed, transparent label and opens its editor
// at once; a double click opens it again.
TEST_F(RichTextPanelTest, ToolCreatesTheLabelAndOpensTheEditor) {
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& editor = dynamic_cast<TRichTextLabelEditor&>(d);
    // The tool drag from (20, 10) to (180, 70) makes a 160 by 60 pixel label, which is 15 twips
    // per pixel at 96 pixels per inch.
    EXPECT_EQ(editor.WPRichText1->PageSize(), QSizeF(160 * 15, 60 * 15));
    QTextCursor(&editor.WPRichText1->Document()).insertText("typed");
    return int(QDialog::Accepted);
  });
  auto* label = CreateWithTool<TGPRichBaseLabel>(TLPanelState::psRichLabel, {20, 10}, {180, 70});
  ASSERT_EQ(Panel->LabelObjects().size(), 1);
  ASSERT_TRUE(label);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"Rich Text Editor"});
  EXPECT_EQ(label->RTFText().PlainText(), "typed");
  EXPECT_EQ(label->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
  ASSERT_TRUE(label->OnEditAction);
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  // Calling OnEditAction directly opens the editor a second time; the rejecting handler answers it
  // and a second title is recorded.
  label->OnEditAction(label);
  EXPECT_EQ(Dialogs.DialogTitles.size(), 2);
}

// Printed rich text is text in the PDF, in its fonts, not a picture.
TEST(RichTextLabel, PrintedTextIsTextInThePdf) {
  TScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString file = dir.filePath("rich.pdf");
  // The file answer gives the PDF printer its output path when it asks.
  dialogs.FileAnswers.push_back(file);
  TGPRichBaseLabel label;
  label.setGeometry(10, 10, 240, 80);
  QTextDocument doc;
  FillMixed(doc);
  label.SetRTFText(doc);
  TReportPrinter printer;
  ASSERT_TRUE(printer.PdfPrinterSelected());
  printer.OnPrint = [&](TBaseReport& r) { label.PrintTo(r, 1.0, 1.0); };
  printer.Run();
  ASSERT_TRUE(QFile::exists(file));
  // No images in the PDF: the label must print as text, not as a picture.
  EXPECT_EQ(PdfImageCount(file), 0);
  QStringList words;
  for (const TPdfWord& w : PdfWords(file)) {
    words << w.Text;
    // Inside the label: from 1 + 10/96 inch, 240 by 80 pixels.
    EXPECT_GE(w.XMin, 72 * (1 + 10 / 96.0) - 1) << w.Text.toStdString();
    EXPECT_LE(w.XMax, 72 * (1 + 250 / 96.0) + 1) << w.Text.toStdString();
  }
  EXPECT_EQ(words.join(' '), "Mixed fonts on a label with words enough to wrap");
  // pdffonts lists the PDF's fonts. The bold red word has to come through as LiberationSerif-Bold,
  // the rest as LiberationSans.
  const QString fonts = RunTool("pdffonts", {file});
  EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains("LiberationSerif-Bold")) << fonts.toStdString();
}
