/// <reference types="vitest/config" />
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { vendorMediapipe } from './build/vendor_mediapipe';
import { vendorTesseract } from './build/vendor_tesseract';

const FIXED_ENTRIES = ['window_client', 'edit_model', 'render_compositor', 'export_pipeline', 'page_recognition', 'screenshot_renderer', 'camera_layout', 'guide_document'];

export default defineConfig({
  plugins: [react(), tailwindcss(), vendorTesseract(), vendorMediapipe()],
  // The build values of the interface's configuration keep the names they have on the web
  // application; ui/.env.production sets those of the shipped build.
  envPrefix: 'NEXT_PUBLIC_',
  // The whole suite runs in parallel beside the native builds; a test's time on a loaded machine is
  // many times its time alone, so its deadline is generous and waits end on their conditions.
  test: { testTimeout: 30_000 },
  build: {
    rolldownOptions: {
      // The window client, the edit model, the render compositor, the export pipeline, the in-page
      // text recogniser, the screenshot renderer, the camera layouts and the guide document are also modules of their own at
      // fixed addresses, with their exports kept, so that a script in any window (the end-to-end
      // tests among them) can import the code the views use without the page exposing anything on
      // `window`.
      input: {
        index: 'index.html',
        window_client: 'src/desktop/window_client.ts',
        edit_model: 'src/edit_model/edit_model.ts',
        render_compositor: 'src/render/render_compositor.ts',
        export_pipeline: 'src/editor/export/export_pipeline.ts',
        page_recognition: 'src/screenshots/page_recognition/page_recognizer.ts',
        screenshot_renderer: 'src/screenshots/editor/render/screenshot_renderer.ts',
        camera_layout: 'src/render/camera_module.ts',
        guide_document: 'src/common/guide/guide_document.ts',
      },
      preserveEntrySignatures: 'exports-only',
      output: {
        entryFileNames: (chunk) => (FIXED_ENTRIES.includes(chunk.name) ? 'assets/[name].js' : 'assets/[name]-[hash].js'),
      },
    },
  },
});
