import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

export default defineConfig({
  plugins: [react(), tailwindcss()],
  // The build values of the interface's configuration keep the names they have on the web
  // application; ui/.env.production sets those of the shipped build.
  envPrefix: 'NEXT_PUBLIC_',
  build: {
    rolldownOptions: {
      // The window client is also a module of its own at a fixed address, with its exports kept, so
      // that a script in any window (the end-to-end tests among them) can import the client the
      // views use without the page exposing anything on `window`.
      input: { index: 'index.html', window_client: 'src/shell/window_client.ts' },
      preserveEntrySignatures: 'exports-only',
      output: {
        entryFileNames: (chunk) => (chunk.name === 'window_client' ? 'assets/[name].js' : 'assets/[name]-[hash].js'),
      },
    },
  },
});
