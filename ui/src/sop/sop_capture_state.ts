import { read_captured_event, type CapturedEvent } from '../common/guide/capture_event';

/** What the core says of a guide capture; every SOP capture command answers with it. */
export type SopCapturePhase = 'idle' | 'permission' | 'capturing' | 'paused' | 'finishing';

/** One captured input event, as the capture file writes it. */
export type SopCaptureEvent = CapturedEvent;

export interface SopCaptureState {
  readonly phase: SopCapturePhase;
  readonly stepCount: number;
  readonly events: readonly SopCaptureEvent[];
  readonly accessibility: boolean;
  readonly typing: boolean;
  readonly inputMonitoring: boolean;
  readonly error: string | null;
}

const PHASES: readonly SopCapturePhase[] = ['idle', 'permission', 'capturing', 'paused', 'finishing'];

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

/** The state from a reply or an event payload; null for anything else. */
export function parseSopCaptureState(value: unknown): SopCaptureState | null {
  if (!isRecord(value)) return null;
  const phase = PHASES.find((p) => p === value.phase);
  if (phase === undefined || typeof value.stepCount !== 'number' || !Array.isArray(value.events)) return null;
  const events: SopCaptureEvent[] = [];
  for (const entry of value.events) {
    const event = read_captured_event(entry);
    if (event !== null) events.push(event);
  }
  return {
    phase,
    stepCount: value.stepCount,
    events,
    accessibility: value.accessibility === true,
    typing: value.typing === true,
    inputMonitoring: value.inputMonitoring === true,
    error: textOrNull(value.error),
  };
}
