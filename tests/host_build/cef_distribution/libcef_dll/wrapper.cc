// The stand-in's libcef.so has the C++ API the wrapper gives in CEF.
