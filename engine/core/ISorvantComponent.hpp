#pragma once
// The common base of every engine component interface: the engine object
// owns its components through it and deletes them through its virtual
// destructor, which stays the first operation of every interface.

namespace sorv {

class ISorvantComponent
{
public:
    virtual ~ISorvantComponent() = default;

    ISorvantComponent() = default;
    ISorvantComponent(const ISorvantComponent&) = delete;
    ISorvantComponent& operator=(const ISorvantComponent&) = delete;
};

} // namespace sorv
