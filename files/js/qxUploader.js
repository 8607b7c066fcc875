// The portal's file uploader. The server writes a hidden file field and a function that builds this uploader with an
// options object: the general template (its macros {dragText}, {uploadButtonText}, {cancelButtonText},
// {failUploadText} and {classUploadButton} filled in here), the template of one chosen file, the css classes by
// which the parts are found and, optionally, the question asked before the chooser opens (confirm). Choosing a file lists it and calls onComplete; the file itself goes with the page's
// next event, as any field of the page's form.
(function () {
    'use strict';

    function fill(text, options) {
        var t = options.texts || {};
        return String(text || '')
            .replace(/\{dragText\}/gi, t.dragText || '')
            .replace(/\{uploadButtonText\}/gi, t.uploadButtonText || '')
            .replace(/\{cancelButtonText\}/gi, t.cancelButtonText || '')
            .replace(/\{failUploadText\}/gi, t.failUploadText || '')
            .replace(/\{classUploadButton\}/gi, (options.classes || {}).button || '');
    }

    function first(root, cls) {
        return cls ? root.querySelector('.' + String(cls).trim().split(/\s+/).join('.')) : null;
    }

    function QxUploader(options) {
        this._options = options;
        if (typeof options.onComplete !== 'function') options.onComplete = function () {};
        var root = options.element;
        var input = document.getElementById(options.input);
        if (!root || !input) return;
        var box = document.createElement('div');
        box.innerHTML = fill(options.template, options);
        root.appendChild(box);
        var classes = options.classes || {};
        var button = first(box, classes.button);
        var self = this;
        // With a question, the chooser opens only on "Sim": the answer's click is the gesture that lets it open.
        function escolher() {
            if (!options.confirm) {
                input.click();
                return;
            }
            qx.confirmar(options.confirm).then(function (sim) {
                if (sim) input.click();
            });
        }
        if (button) {
            button.setAttribute('role', 'button');
            button.tabIndex = 0;
            button.addEventListener('click', escolher);
            button.addEventListener('keydown', function (e) {
                if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); escolher(); }
            });
        }
        input.addEventListener('change', function () {
            var list = first(box, classes.list);
            Array.prototype.forEach.call(input.files || [], function (file) {
                if (!list) return;
                var holder = document.createElement('ul');
                holder.innerHTML = fill(options.fileTemplate, options);
                var item = holder.firstElementChild;
                if (!item) return;
                var name = first(item, classes.file);
                if (name) name.textContent = file.name;
                var size = first(item, classes.size);
                if (size) size.textContent = Math.max(1, Math.round(file.size / 1024)) + ' KB';
                list.appendChild(item);
            });
            if (input.files && input.files.length) self._options.onComplete();
        });
    }

    window.QxUploader = QxUploader;
})();
