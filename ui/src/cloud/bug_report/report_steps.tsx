import { ArrowDown, ArrowUp, Camera, Clock, Plus, Sparkles, Trash2 } from 'lucide-react';
import { openable_link } from '../../common/openable_link';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Input } from '../../common/ui/field';
import type { ReportStep } from './report_page_model';
import { m_ss } from './report_text';

/** A step as the editor holds it: `newShot` while its screenshot time was set here and not saved. */
export type EditedStep = ReportStep & { readonly newShot: boolean };

export interface StepsEditorProps {
  readonly label: string;
  readonly steps: readonly EditedStep[];
  readonly canEdit: boolean;
  readonly playheadMs: number;
  /** False while the logs the suggestions come from are still being read. */
  readonly canSuggest: boolean;
  readonly onSuggest: () => void;
  readonly onChange: (change: (steps: EditedStep[]) => EditedStep[]) => void;
  /** The step at the player (or the one the user selected), marked in the list. */
  readonly currentIndex: number;
  readonly onSelect: (index: number) => void;
}

// A step counts as reached a moment before its time, so that seeking to it marks it.
const STEP_LEAD_MS = 250;

/** The last step whose time is at most the playhead plus a quarter second; -1 before the first. */
export function current_step(steps: readonly ReportStep[], playheadMs: number): number {
  return steps.findLastIndex((step) => step.tMs <= playheadMs + STEP_LEAD_MS);
}

/** The steps section of a report: each step's time, words and screenshot, with the editor's buttons. */
export function StepsEditor({ label, steps, canEdit, playheadMs, canSuggest, onSuggest, onChange, currentIndex, onSelect }: StepsEditorProps) {
  const changeStep = (index: number, change: Partial<EditedStep>) => onChange((all) => all.map((one, j) => (j === index ? { ...one, ...change } : one)));
  const moveStep = (index: number, by: -1 | 1) =>
    onChange((all) => {
      const to = index + by;
      if (to < 0 || to >= all.length) return all;
      const next = [...all];
      [next[index], next[to]] = [next[to]!, next[index]!];
      return next;
    });
  return (
    <div className="flex flex-col gap-2" data-section="steps">
      <div className="flex items-center justify-between">
        <span className="text-sm font-medium text-fg">{label}</span>
        {canEdit && (
          <div className="flex gap-1">
            <Button size="xs" variant="ghost" disabled={!canSuggest} onClick={onSuggest}>
              <Sparkles />
              Suggest from clicks
            </Button>
            <Button
              size="xs"
              variant="ghost"
              onClick={() =>
                onChange((all) => [
                  ...all,
                  { text: '', tMs: Math.round(playheadMs), screenshotAtMs: Math.round(playheadMs), screenshotStorageId: null, screenshotUrl: null, click: null, newShot: true },
                ])
              }
            >
              <Plus />
              Add step at {m_ss(playheadMs)}
            </Button>
          </div>
        )}
      </div>
      <ol className="flex flex-col gap-1.5">
        {steps.map((step, i) => (
          <li key={i} className={cn('flex flex-col gap-1 rounded-md', i === currentIndex && 'bg-primary-soft/60')} data-step={i} data-current={i === currentIndex ? 'true' : undefined}>
            <div className="flex items-center gap-2">
              {step.screenshotUrl !== null && openable_link(step.screenshotUrl) !== null ? (
                <img src={openable_link(step.screenshotUrl) ?? undefined} alt={`Step ${i + 1}`} className="h-8 w-14 shrink-0 rounded-sm border border-line object-cover" data-step-shot />
              ) : null}
              <button type="button" className="w-10 shrink-0 text-xs text-primary tabular-nums" onClick={() => onSelect(i)}>
                {m_ss(step.tMs)}
              </button>
              <Input aria-label="What the person did" className="h-8" disabled={!canEdit} value={step.text} onChange={(event) => changeStep(i, { text: event.target.value })} />
            </div>
            {canEdit && (
              <div className="flex justify-end gap-0.5">
                <Button size="icon-xs" variant="ghost" aria-label="Use player time" title="Use player time" onClick={() => changeStep(i, { tMs: Math.round(playheadMs) })}>
                  <Clock />
                </Button>
                <Button size="icon-xs" variant="ghost" aria-label="New screenshot" title="New screenshot" onClick={() => changeStep(i, { screenshotAtMs: Math.round(playheadMs), newShot: true })}>
                  <Camera />
                </Button>
                <Button size="icon-xs" variant="ghost" aria-label="Move up" title="Move up" disabled={i === 0} onClick={() => moveStep(i, -1)}>
                  <ArrowUp />
                </Button>
                <Button size="icon-xs" variant="ghost" aria-label="Move down" title="Move down" disabled={i === steps.length - 1} onClick={() => moveStep(i, 1)}>
                  <ArrowDown />
                </Button>
                <Button size="icon-xs" variant="ghost" aria-label="Remove step" title="Remove step" onClick={() => onChange((all) => all.filter((_, j) => j !== i))}>
                  <Trash2 />
                </Button>
              </div>
            )}
          </li>
        ))}
      </ol>
    </div>
  );
}
