import { describe, expect, it } from 'vitest';
import { capture_title, guide_from_capture } from './guide_from_capture';
import type { StepBlock } from './guide_types';
import { normalize_sop_document } from './normalize_sop_document';
import { ocr_redaction_suggestions } from './ocr_redactions';

const CREATED = Date.UTC(2026, 2, 4, 15, 30);
const date = new Intl.DateTimeFormat('en-GB', { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(CREATED));

describe('guide_from_capture', () => {
  it.each([
    [[], `SOP, ${date}`],
    [['Mail'], `Mail steps, ${date}`],
    [['Mail', 'Files'], `Mail and Files, ${date}`],
    [['Mail', 'Files', 'Maps'], `Mail and 2 more apps, ${date}`],
  ])('titles a capture through %j', (apps, title) => {
    expect(capture_title(apps, CREATED, 'en-GB')).toBe(title);
  });

  it('builds a normalised first document with blur suggestions from the screenshot text', () => {
    const capture = {
      id: '0f8fad5b-d9cb-469f-a165-70867728950e',
      createdAt: CREATED,
      capture: { appVersion: '0.1.1', suggestBlur: true },
      events: [
        {
          tMs: 0,
          type: 'click',
          target: { label: 'Send', role: 'button', app: 'Mail', rect: { x: 10, y: 10, width: 60, height: 20 } },
          point: { x: 30, y: 20 },
          at: CREATED + 1,
          screenshot: { assetId: 'shot-1', width: 800, height: 600, pixelRatio: 2, displayId: 1 },
        },
      ],
      ocr: { 'shot-1': [{ text: 'Reply to ada @ example.com', rect: { x: 100, y: 200, width: 260, height: 20 } }] },
    };
    const document = guide_from_capture(capture, 'en-GB');
    expect(normalize_sop_document(JSON.parse(JSON.stringify(document)))).toEqual(document);
    expect(document.title).toBe(`Mail steps, ${date}`);
    expect(document.source).toEqual({ kind: 'desktop', captureId: capture.id, capturedAt: CREATED, client: 'Vantorix Desktop 0.1.1' });
    const [step] = document.blocks as StepBlock[];
    expect(step?.text).toBe('Click **Send**');
    expect(step?.image).toMatchObject({ assetId: 'shot-1', pixelRatio: 2, alt: 'Click Send', click: { x: 30, y: 20 } });
    expect(step?.image?.suggestedRedactions).toEqual([
      { id: 'shot-1-r-1', rect: expect.objectContaining({ y: 197 }), kind: 'email', source: 'ocr' },
    ]);
  });

  it('places a suggestion over the word boxes of the match, padded and kept inside the picture', () => {
    const [suggestion] = ocr_redaction_suggestions([
      {
        text: 'id 123-45-6789',
        rect: { x: 0, y: 0, width: 140, height: 10 },
        words: [
          { start: 0, end: 2, rect: { x: 0, y: 0, width: 20, height: 10 } },
          { start: 3, end: 14, rect: { x: 30, y: 1, width: 110, height: 8 } },
        ],
      },
    ]);
    expect(suggestion).toEqual({ id: 'redact-1', rect: { x: 28, y: 0, width: 114, height: 11 }, kind: 'ssn', source: 'ocr' });
  });
});
