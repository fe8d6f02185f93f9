import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

const container = document.getElementById('root');
if (container === null) {
  throw new Error('index.html has no #root element to render into.');
}

createRoot(container).render(
  <StrictMode>
    <main />
  </StrictMode>,
);
