#pragma once
// Checks a compound file for the shapes that make FreeXL read past its buffers.

#include <QByteArray>

namespace tolvi {

// Whether FreeXL may open the file. It takes each entry of the first
// directory sector's name with the length the entry states, unchecked: a
// length beyond the 64-byte name field reads past the sector it keeps on the
// stack. A file that is not a compound file passes (FreeXL tries older BIFF).
bool freexlMayOpen(const QByteArray& file);

} // namespace tolvi
