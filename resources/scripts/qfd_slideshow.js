/* Quillfold slide show: shows pictures one after another inside an element,
   with a fade, a sliding move or no transition. */
if (typeof qfd_slideshow == "undefined") {
var qfd_slideshow = function (elementId, paths, transition, imageTime, transitionTime, adjust, links) {
	this.element = document.getElementById(elementId);
	this.images = [];
	if (!this.element)
		return;
	paths = paths || [];
	this.transition = transition || "fade";
	this.imageTime = imageTime > 0 ? imageTime : 1000;
	this.transitionTime = transitionTime > 0 ? transitionTime : this.imageTime / 4;
	if (this.transitionTime > this.imageTime / 2)
		this.transitionTime = this.imageTime / 2;
	this.adjust = adjust;
	if (!links || links.length != paths.length)
		links = null;
	this.links = links;

	var self = this;
	if (paths.length > 0) {
		// An invisible copy of the first picture gives an element of
		// automatic height the picture's proportions.
		var sizer = document.createElement("img");
		sizer.src = paths[0];
		sizer.style.position = "relative";
		sizer.style.display = "block";
		sizer.style.width = "100%";
		sizer.style.opacity = 0;
		this.element.appendChild(sizer);
	}
	for (var i = 0; i < paths.length; ++i) {
		var image = document.createElement("img");
		image.src = paths[i];
		var s = image.style;
		s.position = "absolute";
		s.top = "0px";
		s.left = "0px";
		if (adjust == "width")
			s.width = "100%";
		else if (adjust == "height")
			s.height = "100%";
		s.display = i == 0 ? "block" : "none";
		if (links) {
			s.cursor = "pointer";
			image.addEventListener("click", (function (link) {
				return function () { window.location.href = link; };
			})(links[i]));
		}
		this.element.appendChild(image);
		this.images.push(image);
	}
	this.frame = 0;
	this.previousFrame = -1;
	this.frameStart = new Date().getTime();
	this.firstFrame = true;
	if (adjust == "cover" && this.images.length > 0) {
		this.adjustImageSizeForCover();
		setInterval(function () { self.adjustImageSizeForCover(); }, 50);
	}
	if (this.images.length >= 2)
		setInterval(function () { self.onFrame(); }, 50);
};

qfd_slideshow.prototype.onFrame = function () {
	var now = new Date().getTime();
	if (now - this.frameStart > this.imageTime)
		this.gotoNextFrame();
	else
		this.calculateFade(now);
};

qfd_slideshow.prototype.setOpacity = function (image, value) {
	if (!image)
		return;
	image.style.opacity = value;
	image.style.filter = "alpha(opacity=" + Math.round(value * 100) + ")";
	image.style.MozOpacity = value;
};

qfd_slideshow.prototype.calculateFade = function (now) {
	var t = now - this.frameStart;
	var current = this.images[this.frame];
	var previous = this.previousFrame >= 0 ? this.images[this.previousFrame] : null;
	var a = 1;
	if (this.transition != "none" && !this.firstFrame && t >= 0 && t <= this.transitionTime)
		a = t == 0 ? 0 : t / this.transitionTime;
	if (this.transition == "slide") {
		current.style.left = (100 - Math.floor(a * 100)) + "%";
		if (previous)
			previous.style.left = (0 - Math.floor(a * 100)) + "%";
	} else {
		this.setOpacity(current, a);
		this.setOpacity(previous, a == 1 ? 0 : 1 - a);
	}
};

qfd_slideshow.prototype.showFrame = function (index) {
	if (this.images.length == 0)
		return;
	if (this.previousFrame >= 0 && this.previousFrame != index)
		this.images[this.previousFrame].style.display = "none";
	this.previousFrame = this.frame;
	this.frame = index;
	this.firstFrame = false;
	this.images[this.frame].style.display = "block";
	this.images[this.previousFrame].style.display = "block";
	this.frameStart = new Date().getTime();
	if (this.adjust == "cover")
		this.adjustImageSizeForCover();
	this.calculateFade(this.frameStart);
};

qfd_slideshow.prototype.gotoNextFrame = function () {
	if (this.images.length == 0)
		return;
	this.showFrame(this.frame + 1 >= this.images.length ? 0 : this.frame + 1);
};

qfd_slideshow.prototype.gotoPreviousFrame = function () {
	if (this.images.length == 0)
		return;
	this.showFrame(this.frame <= 0 ? this.images.length - 1 : this.frame - 1);
};

qfd_slideshow.prototype.adjustImageSizeForCover = function () {
	var w = this.element.clientWidth;
	var h = this.element.clientHeight;
	var image = this.images[this.frame];
	if (!w || !h || !image)
		return;
	var iw = image.naturalWidth;
	var ih = image.naturalHeight;
	if (!iw || !ih)
		return;
	var width = w;
	var height = ih * w / iw;
	if (height < h) {
		width = iw * h / ih;
		height = h;
	}
	image.style.width = Math.floor(width) + "px";
	image.style.height = Math.floor(height) + "px";
};
}
