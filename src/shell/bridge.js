// Injected into the embedded page before its own scripts: the page's only way to native code.
(function () {
  "use strict";
  if (window.__ZORV__) return;
  // Taken before the page's own scripts run, which may wrap fetch.
  var request = window.fetch.bind(window);
  var callUrl = __ZORV_CALL_URL__;
  var callHeaders = {};
  callHeaders[__ZORV_CALL_HEADER__] = "1";
  var channels = new Map();
  var nextChannel = 1;
  var listeners = new Map(); // event name -> Map(listener id -> handler)

  function messageOf(error) {
    if (typeof error === "string") return error;
    if (error && typeof error.message === "string") return error.message;
    return String(error);
  }

  function invoke(cmd, args) {
    var text;
    try {
      text = JSON.stringify({ cmd: String(cmd), args: args === undefined || args === null ? {} : args });
    } catch (e) {
      return Promise.reject(messageOf(e));
    }
    return request(callUrl, { method: "POST", body: text, headers: callHeaders, cache: "no-store" })
      .then(function (response) {
        return response.text();
      })
      .then(
        function (answer) {
          var reply = JSON.parse(answer);
          if (reply.ok) return reply.value;
          throw reply.error;
        },
        function (e) {
          throw messageOf(e);
        }
      );
  }

  function listen(event, callback) {
    return invoke("plugin:event|listen", { event: event, target: { kind: "Any" } }).then(function (id) {
      var forEvent = listeners.get(event);
      if (!forEvent) listeners.set(event, (forEvent = new Map()));
      forEvent.set(id, callback);
      return function unlisten() {
        if (!forEvent.delete(id)) return;
        invoke("plugin:event|unlisten", { event: event, eventId: id }).catch(function () {});
      };
    });
  }

  function deliver(batch) {
    for (var i = 0; i < batch.length; i++) {
      var item = batch[i];
      try {
        if ("channel" in item) {
          var channel = channels.get(item.channel);
          if (channel) channel(item.message);
          continue;
        }
        var forEvent = listeners.get(item.event);
        if (!forEvent) continue;
        Array.from(forEvent.values()).forEach(function (callback) {
          try {
            callback({ event: item.event, payload: item.payload });
          } catch (e) {
            console.error(e);
          }
        });
      } catch (e) {
        console.error(e);
      }
    }
  }

  var settings = __ZORV_SETTINGS__;
  Object.defineProperty(window, "__ZORV__", {
    value: Object.freeze({
      invoke: invoke,
      listen: listen,
      registerChannel: function (callback) {
        var id = nextChannel++;
        channels.set(id, callback);
        return id;
      },
      unregisterChannel: function (id) {
        channels.delete(id);
      },
      settings: Object.freeze(settings),
      _deliver: deliver,
    }),
    writable: false,
    configurable: false,
  });

  // Links meant for a new window (target "_blank", or Ctrl / Shift held) open in the desktop's
  // browser; every other click keeps its normal behaviour inside the page.
  var external = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", function (e) {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    var link = e.target && e.target.closest ? e.target.closest("a") : null;
    if (!link || !link.href) return;
    if (!(link.target === "_blank" || e.ctrlKey || e.shiftKey)) return;
    var url;
    try {
      url = new URL(link.href);
    } catch (err) {
      return;
    }
    if (external.indexOf(url.protocol) < 0) return;
    e.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch(function (err) {
      console.error(err);
    });
  });
})();
