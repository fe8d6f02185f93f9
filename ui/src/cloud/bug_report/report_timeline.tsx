import { useMemo } from 'react';
import { IS_ERROR, IS_FAILED_REQUEST } from './log_events';
import type { BugLogs } from './report_logs';
import type { ReportPage, ReportStep } from './report_page_model';
import { m_ss } from './report_text';

/** The recording's timeline: errors and failed requests, the steps as numbered dots and the playhead. */
export function Timeline({
  page,
  steps,
  logs,
  playheadMs,
  onSeek,
}: {
  readonly page: ReportPage;
  readonly steps: readonly ReportStep[];
  readonly logs: BugLogs | null;
  readonly playheadMs: number;
  readonly onSeek: (ms: number) => void;
}) {
  const duration = Math.max(1, page.video?.durationMs ?? 1);
  // The playhead moves several times a second; the marks are found once per log.
  const marks = useMemo(() => (logs === null ? [] : logs.events.flagged(IS_ERROR | IS_FAILED_REQUEST, duration).map((i) => ({ t: logs.events.time(i), kind: logs.events.kind(i) }))), [logs, duration]);
  const at = (ms: number) => `${Math.min(100, (ms / duration) * 100)}%`;
  return (
    <div
      role="slider"
      tabIndex={0}
      aria-label="Timeline"
      aria-valuemin={0}
      aria-valuemax={duration}
      aria-valuenow={playheadMs}
      className="relative h-8 cursor-pointer rounded-md bg-surface-sunken"
      onClick={(event) => {
        const box = event.currentTarget.getBoundingClientRect();
        onSeek(((event.clientX - box.left) / box.width) * duration);
      }}
      onKeyDown={(event) => {
        if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') onSeek(Math.max(0, Math.min(duration, playheadMs + (event.key === 'ArrowRight' ? 5000 : -5000))));
      }}
    >
      {marks.map((event, i) => (
        <span
          key={i}
          title={`${m_ss(event.t)} ${event.kind === 'request' ? 'failed request' : 'error'}`}
          data-timeline-mark
          className="absolute top-1 h-6 w-0.5 rounded-full bg-danger"
          style={{ left: at(event.t) }}
        />
      ))}
      {steps.map((step, i) => (
        <span
          key={`s${i}`}
          title={`Step ${i + 1} at ${m_ss(step.tMs)}`}
          className="absolute top-2.5 flex size-3 -translate-x-1/2 items-center justify-center rounded-full bg-primary text-[8px] text-primary-fg"
          style={{ left: at(step.tMs) }}
        />
      ))}
      <span className="absolute top-0 h-8 w-0.5 bg-fg" style={{ left: at(playheadMs) }} />
    </div>
  );
}
