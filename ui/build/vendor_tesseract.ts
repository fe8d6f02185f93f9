import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';

// The in-page recogniser's files, copied from the npm packages into the build under
// vendor/tesseract: the worker, the neural-network-only core built for WebAssembly SIMD (which
// both web engines of this build run; each further core would add 4 MB to the executable) and the
// compressed English data. Nothing of it is ever fetched from another origin.
const TESSERACT_CORE_FILE = 'tesseract-core-simd-lstm.wasm.js';
const FILES: readonly (readonly [string, string])[] = [
  ['worker.min.js', 'tesseract.js/dist/worker.min.js'],
  [`core/${TESSERACT_CORE_FILE}`, `tesseract.js-core/${TESSERACT_CORE_FILE}`],
  ['lang/eng.traineddata.gz', '@tesseract.js-data/eng/4.0.0_best_int/eng.traineddata.gz'],
];

export function vendorTesseract(): Plugin {
  return {
    name: 'vantorix-vendor-tesseract',
    apply: 'build',
    generateBundle() {
      for (const [target, source] of FILES) {
        this.emitFile({
          type: 'asset',
          fileName: `vendor/tesseract/${target}`,
          source: readFileSync(new URL(`../node_modules/${source}`, import.meta.url)),
        });
      }
    },
  };
}
