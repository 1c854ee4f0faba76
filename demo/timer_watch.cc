// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "demo/timer_watch.h"

#include <algorithm>
#include <cctype>

namespace demo {

// One line: it goes on the first line of a page. Timer ids count up from 1
// in each document (Blink's DOMTimerCoordinator::NextID), so a probe's id
// says how many were used before the watch. clearTimeout and clearInterval
// share the ids, as HTML has them.
const char kTimerWatchScript[] =
    "(function(){var k=Symbol.for('bramble-demo:timers');"
    "if(window[k]||typeof setTimeout!=='function')return;"
    "var st=setTimeout,ct=clearTimeout,si=setInterval,ci=clearInterval,"
    "p=new Set(),r=new Set(),probe=st.call(window,function(){},0);"
    "ct.call(window,probe);"
    "function run(h,self,a){return typeof h==='function'?h.apply(self,a):"
    "(0,eval)(String(h));}"
    "window.setTimeout=function(h,t){"
    // Without a handler the page gets the platform's own TypeError.
    "if(!arguments.length)return st.apply(window,arguments);"
    "var a=[].slice.call(arguments,2),id;"
    "id=st.call(window,function(){p.delete(id);return run(h,this,a);},t);"
    "p.add(id);return id;};"
    "window.setInterval=function(h,t){"
    "if(!arguments.length)return si.apply(window,arguments);"
    "var a=[].slice.call(arguments,2);"
    "var id=si.call(window,function(){return run(h,this,a);},t);"
    "r.add(id);return id;};"
    "window.clearTimeout=function(id){p.delete(id);r.delete(id);"
    "return ct.call(window,id);};"
    "window.clearInterval=function(id){p.delete(id);r.delete(id);"
    "return ci.call(window,id);};"
    "Object.defineProperty(window,k,{value:function(){"
    "return[p.size,r.size,probe-1];}});})();";

const char kTimerWatchReport[] =
    "(function(){var w=window[Symbol.for('bramble-demo:timers')];"
    "return w?w():[-1,0,0];})()";

std::string WithTimerWatch(const std::string& html) {
  const std::string script =
      std::string("<script>") + kTimerWatchScript + "</script>";
  // A UTF-8 byte order mark stays first, or the page would lose its
  // encoding; a doctype stays first, or the page would be in quirks mode.
  const size_t bom = html.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  size_t at = bom;
  const size_t start = html.find_first_not_of(" \t\r\n\f", bom);
  if (start != std::string::npos && html.size() - start >= 9) {
    std::string head = html.substr(start, 9);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (head == "<!doctype") {
      const size_t end = html.find('>', start);
      if (end != std::string::npos)
        at = end + 1;
    }
  }
  return html.substr(0, at) + script + html.substr(at);
}

}  // namespace demo
