namespace varnolo {}
