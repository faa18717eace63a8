// The preview module's one exported function (see player/previewengine.h).
#include "player/engine/preview_engine.h"

extern "C" Q_DECL_EXPORT PreviewEngine *previewEngineEntry()
{
    return processPreviewEngine();
}
