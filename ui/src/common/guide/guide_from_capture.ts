import { build_guide_steps } from './build_guide_steps';
import { is_record, read_captured_event, type CapturedEvent } from './capture_event';
import { with_clean_labels } from './clean_ui_label';
import { guide_limits } from './guide_limits';
import type { GuideDocument, GuideImage, StepBlock } from './guide_types';
import { inline_markup_plain_text } from './inline_markup';
import { new_guide_document, normalize_sop_document } from './normalize_sop_document';
import { ocr_redaction_suggestions } from './ocr_redactions';

function distinct_apps(events: readonly CapturedEvent[]): string[] {
  const apps: string[] = [];
  for (const event of events) {
    const app = event.target?.app?.trim();
    if (app !== undefined && app !== '' && !apps.includes(app)) apps.push(app);
  }
  return apps;
}

/** The first title of a captured guide: the apps it went through and when it was captured. */
export function capture_title(apps: readonly string[], createdAt: number, locale: string | undefined): string {
  const date = new Intl.DateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(createdAt));
  const [first, second] = apps;
  if (first === undefined) return `SOP, ${date}`;
  if (apps.length === 1) return `${first} steps, ${date}`;
  if (apps.length === 2) return `${first} and ${second}, ${date}`;
  return `${first} and ${apps.length - 1} more apps, ${date}`;
}

function with_capture_details(step: StepBlock, shots: Map<string, CapturedEvent>, ocr: Record<string, unknown>, suggestBlur: boolean): StepBlock {
  if (step.image === undefined) return step;
  const shot = shots.get(step.image.assetId)?.screenshot ?? null;
  const own = step.image.suggestedRedactions ?? [];
  const lines = ocr[step.image.assetId];
  const read = suggestBlur && Array.isArray(lines) ? ocr_redaction_suggestions(lines, { idPrefix: `${step.image.assetId}-r`, source: 'ocr' }) : [];
  const suggestions = [...own, ...read].slice(0, guide_limits.suggestedRedactions);
  const image: GuideImage = {
    ...step.image,
    ...(shot?.pixelRatio == null ? {} : { pixelRatio: shot.pixelRatio }),
    alt: inline_markup_plain_text(step.text),
    ...(suggestions.length === 0 ? {} : { suggestedRedactions: suggestions }),
  };
  return { ...step, image };
}

/**
 * The first document of a finished capture that has no `sop.json` yet: one step per user
 * action, sensitive values hidden, blur suggestions from the screenshots' text, and a title from
 * the apps used and the capture's date in the user's locale.
 */
export function guide_from_capture(capture: unknown, locale?: string): GuideDocument {
  const record = is_record(capture) ? capture : {};
  const events = (Array.isArray(record.events) ? record.events : [])
    .map(read_captured_event)
    .filter((e): e is CapturedEvent => e !== null);
  const info = is_record(record.capture) ? record.capture : {};
  const ocr = is_record(record.ocr) ? record.ocr : {};
  const createdAt = typeof record.createdAt === 'number' && Number.isFinite(record.createdAt) ? record.createdAt : 0;
  const id = typeof record.id === 'string' ? record.id : '';
  const shots = new Map(events.filter((e) => e.screenshot !== null).map((e) => [e.screenshot?.assetId ?? '', e]));
  const steps = build_guide_steps(with_clean_labels(events), { hideSensitiveValues: true, viewMode: 'auto' }).map((step) =>
    with_capture_details(step, shots, ocr, info.suggestBlur === true),
  );
  const appVersion = typeof info.appVersion === 'string' ? info.appVersion : '';
  const document = new_guide_document({
    title: capture_title(distinct_apps(events), createdAt, locale),
    blocks: steps,
    source: {
      kind: 'desktop',
      ...(id === '' ? {} : { captureId: id }),
      capturedAt: Math.max(0, Math.round(createdAt)),
      client: `Vantorix Desktop ${appVersion}`.trim(),
    },
  });
  // Normalising gives the first document the same shape every later save has.
  return normalize_sop_document(document) ?? document;
}
