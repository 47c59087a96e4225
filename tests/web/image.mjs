// Pictures for the browser tests: PNG files (the built pictures, Chromium's
// screenshots) and binary PPM files (the desktop program's screenshots)
// decoded into RGB, and the comparisons the end-to-end tests make
// (tests/e2e/image.py): the mean difference of a rectangle, the
// pixels of a colour.
import fs from "node:fs";
import zlib from "node:zlib";

export class Image {
  constructor(width, height, pixels) {
    this.width = width;
    this.height = height;
    this.pixels = pixels; // Uint8Array, 3 bytes a pixel, rows top to bottom
  }

  // keepAlpha: a PNG's alpha kept beside its pixels (image.alpha), the
  // pixels then not flattened.
  static fromFile(path, { keepAlpha = false } = {}) {
    const data = fs.readFileSync(path);
    return path.endsWith(".ppm") ? Image.fromPpm(data) : Image.fromPng(data, { keepAlpha });
  }

  // An 8-bit PNG, grey, RGB or with alpha (flattened onto black, as the
  // game draws its pictures over a cleared buffer), not interlaced.
  static fromPng(data, { keepAlpha = false } = {}) {
    if (data.readUInt32BE(0) !== 0x89504e47) {
      throw new Error("not a PNG");
    }
    let pos = 8;
    let width = 0, height = 0, type = 0;
    const idat = [];
    while (pos < data.length) {
      const length = data.readUInt32BE(pos);
      const kind = data.toString("ascii", pos + 4, pos + 8);
      const body = data.subarray(pos + 8, pos + 8 + length);
      if (kind === "IHDR") {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        type = body[9];
        if (body[8] !== 8 || body[12] !== 0 || ![0, 2, 4, 6].includes(type)) {
          throw new Error(`PNG of depth ${body[8]}, type ${type}, interlace ${body[12]}: not read here`);
        }
      } else if (kind === "IDAT") {
        idat.push(body);
      }
      pos += 12 + length;
    }
    const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rows = new Uint8Array(height * stride);
    for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      const out = rows.subarray(y * stride, (y + 1) * stride);
      const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
      for (let i = 0; i < stride; i++) {
        const a = i >= channels ? out[i - channels] : 0;
        const b = up[i];
        const c = i >= channels ? up[i - channels] : 0;
        let value = line[i];
        if (filter === 1) value += a;
        else if (filter === 2) value += b;
        else if (filter === 3) value += (a + b) >> 1;
        else if (filter === 4) {
          const p = a + b - c;
          const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        out[i] = value & 0xff;
      }
    }
    const pixels = new Uint8Array(width * height * 3);
    const alphas = new Uint8Array(width * height);
    for (let i = 0; i < width * height; i++) {
      const s = rows.subarray(i * channels, (i + 1) * channels);
      const grey = channels < 3;
      const alpha = channels === 4 ? s[3] : channels === 2 ? s[1] : 255;
      alphas[i] = alpha;
      for (let c = 0; c < 3; c++) {
        const value = grey ? s[0] : s[c];
        pixels[i * 3 + c] = keepAlpha ? value : Math.round(value * alpha / 255);
      }
    }
    const image = new Image(width, height, pixels);
    if (keepAlpha) {
      image.alpha = alphas;
    }
    return image;
  }

  static fromPpm(data) {
    const fields = [];
    let pos = 0;
    while (fields.length < 4) {
      while (/\s/.test(String.fromCharCode(data[pos]))) pos++;
      let end = pos;
      while (!/\s/.test(String.fromCharCode(data[end]))) end++;
      fields.push(data.toString("ascii", pos, end));
      pos = end;
    }
    if (fields[0] !== "P6" || fields[3] !== "255") {
      throw new Error("not an 8-bit binary PPM");
    }
    const width = +fields[1], height = +fields[2];
    return new Image(width, height, new Uint8Array(data.subarray(pos + 1, pos + 1 + width * height * 3)));
  }

  savePpm(path) {
    fs.writeFileSync(path, Buffer.concat([Buffer.from(`P6 ${this.width} ${this.height} 255\n`), Buffer.from(this.pixels)]));
  }

  pixel(x, y) {
    const i = (y * this.width + x) * 3;
    return [this.pixels[i], this.pixels[i + 1], this.pixels[i + 2]];
  }

  // The picture at another size, each pixel taken from the middle of its
  // cell (a whole factor down gives the middle of each block exactly).
  resampled(width, height) {
    const pixels = new Uint8Array(width * height * 3);
    for (let y = 0; y < height; y++) {
      const sy = Math.min(this.height - 1, Math.floor((y + 0.5) * this.height / height));
      for (let x = 0; x < width; x++) {
        const sx = Math.min(this.width - 1, Math.floor((x + 0.5) * this.width / width));
        const from = (sy * this.width + sx) * 3;
        pixels.set(this.pixels.subarray(from, from + 3), (y * width + x) * 3);
      }
    }
    return new Image(width, height, pixels);
  }

  // How many blocks of factor x factor pixels hold more than one colour.
  unevenBlocks(factor) {
    let uneven = 0;
    for (let y = 0; y + factor <= this.height; y += factor) {
      for (let x = 0; x + factor <= this.width; x += factor) {
        const first = this.pixel(x, y).join();
        let same = true;
        for (let dy = 0; dy < factor && same; dy++) {
          for (let dx = 0; dx < factor && same; dx++) {
            same = this.pixel(x + dx, y + dy).join() === first;
          }
        }
        uneven += same ? 0 : 1;
      }
    }
    return uneven;
  }

  // Mean absolute channel difference over a rectangle of both pictures.
  difference(other, x, y, w, h) {
    let total = 0, count = 0;
    for (let row = Math.max(0, y); row < Math.min(this.height, y + h); row++) {
      for (let col = Math.max(0, x); col < Math.min(this.width, x + w); col++) {
        const a = this.pixel(col, row), b = other.pixel(col, row);
        total += Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
        count++;
      }
    }
    if (count === 0) {
      throw new Error("an empty rectangle");
    }
    return total / (3 * count);
  }

  countColour(x, y, w, h, predicate) {
    let count = 0;
    for (let row = y; row < y + h; row++) {
      for (let col = x; col < x + w; col++) {
        if (predicate(this.pixel(col, row))) count++;
      }
    }
    return count;
  }

  // The pixels of a rectangle that satisfy the predicate, as a string of
  // 0s and 1s: the shape of a text drawn in that colour.
  mask(x, y, w, h, predicate) {
    let out = "";
    for (let row = y; row < y + h; row++) {
      for (let col = x; col < x + w; col++) {
        out += predicate(this.pixel(col, row)) ? "1" : "0";
      }
    }
    return out;
  }
}
