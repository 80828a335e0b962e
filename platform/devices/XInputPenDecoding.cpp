/*
 * Turns the input extension's own structures into plain descriptions and events. What is kept is
 * copied, so the caller can free the X data as soon as a function returns.
 */
#include "platform/devices/XInputPenDecoding.hpp"

namespace sorv::platform::devices {

namespace {

// A slave pointer, and a use not named here, falls to the default.
PenDeviceUse UseOf(int use)
{
    switch (use)
    {
    case XIMasterPointer:
        return PenDeviceUse::MasterPointer;
    case XIMasterKeyboard:
        return PenDeviceUse::MasterKeyboard;
    case XISlaveKeyboard:
        return PenDeviceUse::SlaveKeyboard;
    case XIFloatingSlave:
        return PenDeviceUse::FloatingSlave;
    default:
        return PenDeviceUse::SlavePointer;
    }
}

PenAxisLabel LabelOf(Atom label, const PenLabelAtoms& labels)
{
    // A label no device made is None, as is a valuator without a label.
    if (label == None)
    {
        return PenAxisLabel::Other;
    }
    return label == labels.pressure ? PenAxisLabel::Pressure
           : label == labels.tiltX  ? PenAxisLabel::TiltX
           : label == labels.tiltY  ? PenAxisLabel::TiltY
                                    : PenAxisLabel::Other;
}

} // namespace

PenDeviceDescription DescriptionOf(const XIDeviceInfo& d, const PenLabelAtoms& labels)
{
    PenDeviceDescription device;
    device.id = d.deviceid;
    device.name = d.name ? d.name : "";
    device.use = UseOf(d.use);
    device.enabled = d.enabled != 0;
    // Touch and valuator classes are the only ones kept; others are passed over.
    for (int c = 0; c < d.num_classes; ++c)
    {
        const XIAnyClassInfo* any = d.classes[c];
        if (any->type == XITouchClass)
        {
            device.hasTouchClass = true;
        }
        else if (any->type == XIValuatorClass)
        {
            // The type tag tells which structure really lies behind the common header, so the cast
            // is valid only after the check above.
            const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(any);
            device.valuators.push_back({LabelOf(v->label, labels), v->number, v->min, v->max});
        }
    }
    return device;
}

PenRawEvent RawEventOf(const XIRawEvent& raw)
{
    PenRawEvent event;
    event.deviceId = raw.deviceid;
    // The values are packed: there is one for each set bit, none for a clear one, so the pointer
    // moves only on a set bit. With bits 0 and 3 set and values 10 and 20, valuator 0 gets 10 and
    // valuator 3 gets 20.
    const double* value = raw.valuators.values;
    for (int bit = 0; bit < raw.valuators.mask_len * 8; ++bit)
    {
        if (XIMaskIsSet(raw.valuators.mask, bit))
        {
            event.values.push_back({bit, *value++});
        }
    }
    return event;
}

PenHierarchyChange HierarchyChangeOf(const XIHierarchyEvent& event)
{
    PenHierarchyChange change;
    for (int i = 0; event.info && i < event.num_info; ++i)
    {
        // A disabled device counts as gone just like a removed one.
        if ((event.info[i].flags & (XIMasterRemoved | XISlaveRemoved | XIDeviceDisabled)) != 0)
        {
            change.gone.push_back(event.info[i].deviceid);
        }
    }
    return change;
}

} // namespace sorv::platform::devices
