import { Eraser } from 'lucide-react';
import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Input } from '../../common/ui/field';
import type { CutSuggestion } from '../../edit_model/transcript/transcript_suggestions';
import {
  type CleanupOptions,
  DEFAULT_PAUSE_SECONDS,
  MAX_PAUSE_SECONDS,
  MIN_PAUSE_SECONDS,
  NOTHING_TO_REMOVE,
  removed_seconds,
} from '../../edit_model/transcript/word_editing';
import { clock_text } from '../preview/time_text';
import { remove_button_text } from './transcript_texts';

export interface TranscriptCleanupProps {
  readonly hasWordTimings: boolean;
  /** The candidates for these options, or the sentence saying why there are none. */
  readonly find: (options: CleanupOptions) => CutSuggestion[] | { readonly error: string };
  /** Cuts the ticked candidates; false when the edit refused them. */
  readonly remove: (candidates: readonly CutSuggestion[]) => boolean;
}

const seconds_of = (candidate: CutSuggestion) => (candidate.endMs - candidate.startMs) / 1000;

/** "Remove filler words and pauses": find candidates, untick the ones to keep, cut the rest. */
export function TranscriptCleanup({ hasWordTimings, find, remove }: TranscriptCleanupProps) {
  const [fillers, setFillers] = useState(hasWordTimings);
  const [pauseText, setPauseText] = useState(String(DEFAULT_PAUSE_SECONDS));
  const [found, setFound] = useState<readonly CutSuggestion[] | string | null>(null);
  const [ticked, setTicked] = useState<ReadonlySet<string>>(new Set());
  const pauseSeconds = Math.min(MAX_PAUSE_SECONDS, Math.max(MIN_PAUSE_SECONDS, Number(pauseText) || DEFAULT_PAUSE_SECONDS));
  const chosen = Array.isArray(found) ? found.filter((candidate) => ticked.has(candidate.id)) : [];

  const run = () => {
    const result = find({ fillers: fillers && hasWordTimings, pausesLongerThanMs: Math.round(pauseSeconds * 1000) });
    if (!Array.isArray(result)) return setFound(result.error);
    setFound(result.length === 0 ? NOTHING_TO_REMOVE : result);
    setTicked(new Set(result.map((candidate) => candidate.id)));
  };

  return (
    <div className="flex flex-col gap-3 rounded-lg border border-line bg-surface-sunken p-3" data-transcript-cleanup="">
      <h3 className="flex items-center gap-2 text-sm font-semibold text-fg">
        <Eraser className="size-4 text-fg-subtle" aria-hidden />
        Remove filler words and pauses
      </h3>
      <Checkbox
        checked={fillers && hasWordTimings}
        disabled={!hasWordTimings}
        onCheckedChange={setFillers}
        label={`Filler words (um, uh, erm…)${hasWordTimings ? '' : ' — needs word timings'}`}
      />
      <label className="flex items-center gap-2 text-sm text-fg">
        Pauses longer than
        <Input
          type="number"
          className="h-8 w-20"
          min={MIN_PAUSE_SECONDS}
          max={MAX_PAUSE_SECONDS}
          step={0.1}
          value={pauseText}
          onChange={(event) => setPauseText(event.target.value)}
          onBlur={() => setPauseText(String(pauseSeconds))}
          aria-label="Pauses longer than (seconds)"
        />
        s
      </label>
      <Button size="sm" className="self-start" onClick={run}>
        Find
      </Button>
      {typeof found === 'string' && <p className="text-xs text-fg-subtle">{found}</p>}
      {Array.isArray(found) && (
        <>
          <ul className="flex max-h-56 flex-col gap-1 overflow-y-auto" aria-label="Found fillers and pauses">
            {found.map((candidate) => (
              <li key={candidate.id} className="flex items-center gap-2 text-sm" data-candidate={candidate.kind}>
                <Checkbox
                  className="min-w-0 flex-1"
                  checked={ticked.has(candidate.id)}
                  onCheckedChange={(on) =>
                    setTicked((current) => {
                      const next = new Set(current);
                      if (on) next.add(candidate.id);
                      else next.delete(candidate.id);
                      return next;
                    })
                  }
                  label={
                    <span className="flex gap-2">
                      <span className="font-mono text-xs text-fg-subtle tabular-nums">{clock_text(candidate.startMs)}</span>
                      <span className="truncate">{candidate.kind === 'filler' ? `“${candidate.label}”` : candidate.label}</span>
                    </span>
                  }
                />
                <span className="text-xs text-fg-subtle tabular-nums">−{seconds_of(candidate).toFixed(1)}s</span>
              </li>
            ))}
          </ul>
          <Button
            size="sm"
            variant="primary"
            className="self-start"
            disabled={chosen.length === 0}
            onClick={() => {
              if (remove(chosen)) setFound(null);
            }}
          >
            {remove_button_text(chosen.length, removed_seconds(chosen))}
          </Button>
        </>
      )}
    </div>
  );
}
