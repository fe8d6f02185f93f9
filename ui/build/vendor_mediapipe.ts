import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { image_input_metadata, with_model_metadata } from './tflite_metadata';

// The camera cut-out's files, from the npm packages into the build: the segmentation library's
// WebAssembly runtime under vendor/mediapipe/wasm (only the loader and the binary it fetches; the
// module variant and source maps stay out) and the landscape selfie model under models/. The
// model ships without metadata, which the library's image tasks need for a float input: the build
// adds its input normalisation (mean 0, deviation 255, since the model takes pixels as 0 to 1).
// Nothing of it is ever fetched from another origin.
const RUNTIME_FILES = ['vision_wasm_internal.js', 'vision_wasm_internal.wasm'];
const MODEL_SOURCE = '@mediapipe/selfie_segmentation/selfie_segmentation_landscape.tflite';
const CUTOUT_MODEL_FILE = 'models/selfie_segmenter_landscape.tflite';

const read = (path: string) => readFileSync(new URL(`../node_modules/${path}`, import.meta.url));

function cutout_model(): Uint8Array {
  const metadata = image_input_metadata('Selfie segmenter (landscape)', { mean: [0], std: [255] });
  return with_model_metadata(new Uint8Array(read(MODEL_SOURCE)), metadata);
}

export function vendorMediapipe(): Plugin {
  return {
    name: 'vantorix-vendor-mediapipe',
    apply: 'build',
    generateBundle() {
      for (const file of RUNTIME_FILES) {
        this.emitFile({ type: 'asset', fileName: `vendor/mediapipe/wasm/${file}`, source: read(`@mediapipe/tasks-vision/wasm/${file}`) });
      }
      this.emitFile({ type: 'asset', fileName: CUTOUT_MODEL_FILE, source: cutout_model() });
    },
  };
}
