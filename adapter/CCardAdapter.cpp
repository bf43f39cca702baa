#include "adapter/CCardAdapter.h"

#include "adapter/CNdisChannel.h"

#include <new>

CCardAdapter::CCardAdapter(LPCTSTR adapterName)
{
    // Without a channel the adapter still exists; each operation that needs the card then fails.
    AttachChannel(new (std::nothrow) CNdisChannel(adapterName));
    if (adapterName != nullptr)
        SetBindingName(adapterName);
}

CCardAdapter::CCardAdapter(CNdisChannel* channel)
{
    AttachChannel(channel);
}

CCardAdapter::~CCardAdapter()
{
    ReleaseChannel();
}
