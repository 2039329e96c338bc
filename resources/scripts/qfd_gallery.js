/* Quillfold image gallery: opens a gallery's pictures in a popup window, in
   place of an image of the page, or in a layer above the page. */
if (typeof qfd_gallery == "undefined") {
var qfd_gallery = {
	popupWindow: null,
	layer: null,
	layerImage: null,
	keyHandler: null,
	windowWidth: 640,
	windowHeight: 480,
	openPath: "",

	openpopup: function (path, width, height) {
		var left = Math.round((screen.width - width) / 2);
		var top = Math.round((screen.height - height) / 2);
		if (this.popupWindow && !this.popupWindow.closed) {
			left = this.popupWindow.screenX;
			top = this.popupWindow.screenY;
			this.popupWindow.close();
		}
		this.popupWindow = window.open(path, "qfd_imgwindow", "width=" + (width + 10) + ",height=" +
			(height + 10) + ",resizable=1,top=" + top + ",left=" + left);
	},

	readWindowSize: function () {
		if (typeof window.innerWidth == "number") {
			this.windowWidth = window.innerWidth;
			this.windowHeight = window.innerHeight;
		} else if (document.body) {
			this.windowWidth = document.body.clientWidth;
			this.windowHeight = document.body.clientHeight;
		}
	},

	makeButton: function (text, style) {
		var button = document.createElement("div");
		button.innerHTML = text;
		var s = button.style;
		s.position = "absolute";
		s.background = "black";
		s.color = "white";
		s.cursor = "pointer";
		s.zIndex = 100;
		s.textAlign = "center";
		for (var key in style)
			s[key] = style[key];
		button.addEventListener("mouseover", function () { s.color = "#555555"; });
		button.addEventListener("mouseout", function () { s.color = "white"; });
		return button;
	},

	makeLayer: function () {
		var layer = document.createElement("div");
		var s = layer.style;
		s.position = "absolute";
		s.overflow = "visible";
		s.textAlign = "center";
		s.backgroundColor = window.getComputedStyle ? getComputedStyle(document.body).backgroundColor : "";
		s.zIndex = 50;
		s.display = "none";
		document.body.appendChild(layer);
		return layer;
	},

	openlayer: function (path, width, height, navigation, galleryId) {
		if (!(width > 0) || !(height > 0))
			return;
		this.closeLayer();
		if (!this.layer)
			this.layer = this.makeLayer();
		var self = this;
		var layer = this.layer;
		while (layer.firstChild)
			layer.removeChild(layer.firstChild);
		document.body.style.overflow = "hidden";
		this.openPath = path;
		this.readWindowSize();

		var margin = 5;
		var marginX = margin + (navigation ? this.windowWidth * 0.2 : 0);
		if (width > this.windowWidth - marginX) {
			height = height * (this.windowWidth - marginX) / width;
			width = this.windowWidth - marginX;
		}
		if (height > this.windowHeight - margin) {
			width = width * (this.windowHeight - margin) / height;
			height = this.windowHeight - margin;
		}
		var scrollX = window.pageXOffset || document.documentElement.scrollLeft || 0;
		var scrollY = window.pageYOffset || document.documentElement.scrollTop || 0;

		var image = document.createElement("img");
		image.src = path;
		var is = image.style;
		is.position = "absolute";
		is.width = Math.round(width) + "px";
		is.height = Math.round(height) + "px";
		is.left = Math.round(scrollX + (this.windowWidth - width) / 2) + "px";
		is.top = Math.round(scrollY + (this.windowHeight - height) / 2) + "px";
		is.zIndex = 51;
		image.addEventListener("click", function () { self.closeLayer(); });
		document.body.appendChild(image);
		this.layerImage = image;

		var s = layer.style;
		s.left = scrollX + "px";
		s.top = scrollY + "px";
		s.width = "100%";
		s.height = this.windowHeight + "px";
		s.backgroundColor = "black";
		s.opacity = 0.8;
		s.display = "block";
		if (!layer.qfdClosing) {
			layer.qfdClosing = true;
			layer.addEventListener("click", function () { self.closeLayer(); });
		}

		this.keyHandler = function (event) {
			var key = event.key || event.keyCode;
			if (navigation && (key == "ArrowLeft" || key == 37 || key == "ArrowRight" || key == 39)) {
				event.preventDefault();
				event.stopPropagation();
				self.gotoNext(galleryId, key == "ArrowLeft" || key == 37);
			} else if (key == "Escape" || key == "Esc" || key == 27) {
				self.closeLayer();
			}
		};
		window.addEventListener("keydown", this.keyHandler);

		if (navigation) {
			var buttonStyle = { top: "0px", height: "100%", width: "10%", paddingTop: "20%", fontSize: "10vh",
				boxSizing: "border-box" };
			var previous = this.makeButton("&#10094;", buttonStyle);
			previous.style.left = "0px";
			previous.addEventListener("click", function (event) {
				event.stopPropagation();
				self.gotoNext(galleryId, true);
			});
			var next = this.makeButton("&#10095;", buttonStyle);
			next.style.right = "0px";
			next.addEventListener("click", function (event) {
				event.stopPropagation();
				self.gotoNext(galleryId, false);
			});
			layer.appendChild(previous);
			layer.appendChild(next);
		}
		var close = this.makeButton("&#x00D7;", { top: "0px", right: "0px", width: "50px", height: "50px",
			fontSize: "50px", lineHeight: "50px" });
		close.className = "galleryclosebutton";
		layer.appendChild(close);
	},

	/* The first argument of a link's openlayer call, as the script reads it:
	   the href's percent-decoding, then the string literal's escapes. */
	pathOfLink: function (href) {
		var start = "javascript:qfd_gallery.openlayer('";
		if (!href || href.indexOf(start) != 0)
			return null;
		try {
			href = decodeURIComponent(href);
		} catch (e) {
			return null;
		}
		var path = "";
		for (var i = start.length; i < href.length; ++i) {
			var c = href.charAt(i);
			if (c == "'")
				return path;
			if (c == "\\") {
				c = href.charAt(++i);
				if (c == "n") c = "\n";
				else if (c == "r") c = "\r";
				else if (c == "u") {
					c = String.fromCharCode(parseInt(href.substr(i + 1, 4), 16));
					i += 4;
				}
			}
			path += c;
		}
		return null;
	},

	gotoNext: function (galleryId, previous) {
		var gallery = document.getElementById(galleryId);
		if (!gallery)
			return;
		var all = gallery.getElementsByTagName("a");
		var links = [];
		var current = -1;
		for (var i = 0; i < all.length; ++i) {
			var path = this.pathOfLink(all[i].getAttribute("href"));
			if (path === null)
				continue;
			if (path == this.openPath && current < 0)
				current = links.length;
			links.push(all[i]);
		}
		if (links.length == 0)
			return;
		var index = previous ? (current <= 0 ? links.length - 1 : current - 1)
			: (current < 0 || current >= links.length - 1 ? 0 : current + 1);
		links[index].click();
	},

	closeLayer: function () {
		if (this.layer)
			this.layer.style.display = "none";
		document.body.style.overflow = "";
		if (this.keyHandler) {
			window.removeEventListener("keydown", this.keyHandler);
			this.keyHandler = null;
		}
		if (this.layerImage && this.layerImage.parentNode)
			this.layerImage.parentNode.removeChild(this.layerImage);
		this.layerImage = null;
	},

	replaceimg: function (path, elementId, width, height) {
		var image = document.getElementById(elementId);
		if (image)
			image.src = path;
	}
};
}
