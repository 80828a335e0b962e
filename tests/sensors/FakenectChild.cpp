// Runs the first-generation sensor on libfreenect as the program does,
// colour only at the size its second argument's option bits name, and
// writes what it got to the file named by its first: the frame's size, its
// first and last pixels and the accelerometer, then "end".
// The test starts it with libfreenect's recording player in place of the
// library and a recording of its own.
#include "engine/image/Image.hpp"
#include "engine/sensors/CKinectV1.hpp"
#include "platform/devices/FreenectKinectV1Runtime.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace sorv;

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: fakenect_child <report file> <colour option bits>\n");
        return 2;
    }
    std::ofstream report(argv[1]);
    CKinectV1 kinect(platform::devices::CreateFreenectKinectV1Runtime({}));
    report << "init " << kinect.init() << "\n";
    report << "sensor " << kinect.hasSensor() << "\n";
    const bool started = kinect.start(int32(std::strtol(argv[2], nullptr, 0)));
    report << "start " << started << "\n";
    if (started)
    {
        // The recording's frame comes from the runtime's event thread; a
        // runtime that never delivers leaves this to the test's timeout.
        while (!kinect.hasNewColor())
        {
            kinect.update();
            std::this_thread::yield();
        }
        Image image;
        kinect.getColorImage(image);
        report << "size " << image.width() << " " << image.height() << "\n";
        for (const Point p : {Point(0, 0), Point(int32(image.width()) - 1, int32(image.height()) - 1)})
        {
            const Color c = image[uint32(p.y)][p.x];
            report << "pixel " << int(c.r) << " " << int(c.g) << " " << int(c.b) << " " << int(c.a) << "\n";
        }
        const Vec3 g = kinect.getAccelerometer();
        report << "gravity " << g.x << " " << g.y << " " << g.z << "\n";
        kinect.stop();
    }
    report << "end\n";
    return 0;
}
