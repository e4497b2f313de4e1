#pragma once

// The picture loader component: loads a picture file by the format key of its name.

#include "document/Picture.h"

#include <QWidget>

// The picture loader of the clip-art and texture browsers. It stays hidden;
// only its picture is used. Formats Qt reads itself (key 0 and BMP) load
// through the picture model; the others go through the decoders of the
// "decoding library" (our own and Qt's), whose result is a bitmap.
class TSmartImage : public QWidget {
  Q_OBJECT
public:
  explicit TSmartImage(QWidget* parent = nullptr);

  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& value) { FPicture = value; }

  // Loads the file; an empty picture when it cannot be read. Shows the
  // missing-library message when the decoder the file needs is not there.
  void LoadFromFile(const QString& fileName);

  // Display properties; the loader is never shown.
  bool AutoSize = false;
  bool Center = false;
  bool Stretch = false;
  bool MaintainAspect = true;
  bool Transparent = false;

private:
  TPicture FPicture;
};

// The file masks of the browsers: the clip-art browser's and the texture
// browsers' names, then the formats this program adds (GIF, EMF, PNG, SVG).
extern const char* const ClipArtFileMask;
extern const char* const TextureFileMask;

// The decoder a format key needs is available (Qt's JPEG and GIF readers are
// plugins that may be missing).
bool PictureDecoderAvailable(int formatKey);
