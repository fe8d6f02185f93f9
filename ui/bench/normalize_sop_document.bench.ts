// normalize_sop_document runs on every guide the review loads, saves or receives; for a 500-step
// guide it must stay within 5 times JSON.parse plus JSON.stringify of the same text (vitest
// prints the ratio).
import { bench, describe } from 'vitest';
import { normalize_sop_document } from '../src/common/guide/normalize_sop_document';

const blocks = Array.from({ length: 500 }, (_, s) => ({
  id: `step-${(100000000000 + s).toString(16).padStart(12, '0')}`,
  kind: 'step',
  text: `Click **Button ${s}** in the toolbar`,
  description: 'd'.repeat(300),
  action: { type: 'click' },
  target: { label: 'Button', role: 'button', rect: { x: 100, y: 200, width: 80, height: 24 }, app: 'Files' },
  image: { assetId: `3fa9c0d2-${s}`, width: 2880, height: 1800, viewMode: 'auto', click: { x: 140.5, y: 212.25 } },
  timestampMs: s * 1500,
}));
const text = JSON.stringify({ version: 1, title: 'A long guide', blocks });

describe('a guide of 500 steps with screenshots', () => {
  bench('JSON.parse + JSON.stringify', () => {
    JSON.stringify(JSON.parse(text));
  });
  bench('normalize_sop_document', () => {
    normalize_sop_document(text);
  });
});
