import { Film, RotateCcw, Trash2 } from 'lucide-react';
import { type KeyboardEvent, type PointerEvent, useCallback, useMemo, useRef, useState } from 'react';
import { Button } from '../../common/ui/button';
import type { TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { CutSuggestion } from '../../edit_model/transcript/transcript_suggestions';
import type { TimedText } from '../../edit_model/transcript/transcript_view';
import { word_statuses, type WordEditContext } from '../../edit_model/transcript/transcript_words';
import {
  type CleanupOptions,
  type CutChange,
  cleanup_candidates,
  cut_selection,
  move_focus,
  next_match,
  press_word,
  remove_candidates,
  restore_selection,
  search_words,
  selected_span,
  selection_range,
  selection_text,
  word_paragraphs,
  type WordSelection,
} from '../../edit_model/transcript/word_editing';
import { new_item_id } from '../actions/new_items';
import type { EnvelopeState } from '../panels/use_recording_envelope';
import { apply_cut_change } from './cut_changes';
import { SearchField } from './search_field';
import { TranscriptCleanup } from './transcript_cleanup';
import { ANALYSING_AUDIO, ANALYSIS_UNAVAILABLE, EDGES_SNAP, found_text, removed_text } from './transcript_texts';
import { useSpokenWord } from './use_spoken_word';
import { Paragraph, STATE_LETTER } from './word_list';

export interface TranscriptEditorProps {
  readonly words: readonly TimedText[];
  readonly segments: readonly TimedText[];
  readonly editState: WorkingEditState;
  readonly durationMs: number;
  readonly playheadMs: () => number;
  readonly seek: (ms: number) => void;
  readonly update: (change: (state: WorkingEditState) => WorkingEditState) => void;
  readonly envelope: EnvelopeState;
  /** Opens the clip dialog over a stretch; absent without versions. */
  readonly onCreateClip?: ((range: TimeRange) => void) | undefined;
}

const make_cut_id = () => new_item_id('cut');
// A long transcript's list gets a fixed height and full containment, so that the page's layout
// each frame while the video plays never walks its words.
const LONG_TRANSCRIPT_WORDS = 500;

function envelope_status(envelope: EnvelopeState): string | null {
  if (envelope.status === 'loading') return ANALYSING_AUDIO;
  if (envelope.status === 'failed') return ANALYSIS_UNAVAILABLE;
  if (envelope.status === 'ready') return EDGES_SNAP;
  return null;
}

/** The words of a transcript with word timings: select them, then cut or restore them. */
export function TranscriptEditor({ words, segments, editState, durationMs, playheadMs, seek, update, envelope, onCreateClip }: TranscriptEditorProps) {
  const [selection, setSelection] = useState<WordSelection | null>(null);
  const [query, setQuery] = useState('');
  const list = useRef<HTMLDivElement>(null);
  const dragging = useRef(false);
  const holding = useCallback(() => dragging.current, []);
  useSpokenWord(list, words, playheadMs, holding);

  const { cuts, trim } = editState;
  const statuses = useMemo(() => word_statuses(words, cuts, trim), [words, cuts, trim]);
  const paragraphs = useMemo(() => {
    const of = word_paragraphs(words, segments.map((segment) => segment.start));
    const groups: { first: number; last: number }[] = [];
    of.forEach((paragraph, index) => {
      const group = groups.at(-1);
      if (group !== undefined && of[group.first] === paragraph) group.last = index;
      else groups.push({ first: index, last: index });
    });
    return groups.map(({ first, last }) => ({ first, last, words: words.slice(first, last + 1) }));
  }, [words, segments]);
  const stateTexts = useMemo(() => paragraphs.map(({ first, last }) => statuses.slice(first, last + 1).map((state) => STATE_LETTER[state]).join('')), [paragraphs, statuses]);
  const matches = useMemo(() => search_words(words, query), [words, query]);
  const matchTexts = useMemo(() => {
    const texts = paragraphs.map(() => [] as number[]);
    let paragraph = 0;
    for (const index of matches) {
      while ((paragraphs[paragraph] as { last: number }).last < index) paragraph += 1;
      texts[paragraph]?.push(index);
    }
    return texts.map((indexes) => indexes.join(','));
  }, [paragraphs, matches]);
  const context: WordEditContext = { durationMs, trim, envelope: envelope.status === 'ready' ? envelope.envelope : null };

  const apply = (change: CutChange, done?: string) => apply_cut_change(update, change, done);
  const span = selection === null ? null : selected_span(selection);
  const deleteSelected = () => selection !== null && apply(cut_selection(cuts, words, statuses, selection, context, make_cut_id()));
  const restoreSelected = () => selection !== null && apply(restore_selection(cuts, words, selection, context, make_cut_id));

  const wordOf = (target: EventTarget | null) => {
    const element = target instanceof Element ? target.closest('[data-word]') : null;
    return element === null ? null : Number(element.getAttribute('data-word'));
  };
  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    const index = wordOf(event.target);
    if (event.button !== 0 || index === null || statuses[index] === 'trimmed') return;
    event.preventDefault();
    list.current?.focus();
    dragging.current = true;
    event.currentTarget.setPointerCapture(event.pointerId);
    setSelection((current) => press_word(current, index, event.shiftKey));
    if (!event.shiftKey) seek((words[index] as TimedText).start);
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (!dragging.current) return;
    const index = wordOf(document.elementFromPoint(event.clientX, event.clientY));
    if (index !== null) setSelection((current) => (current === null || current.focus === index ? current : { anchor: current.anchor, focus: index }));
  };
  const onPointerUp = () => {
    dragging.current = false;
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape' && selection !== null) setSelection(null);
    else if ((event.key === 'Delete' || event.key === 'Backspace') && selection !== null) deleteSelected();
    else if (event.shiftKey && (event.key === 'ArrowLeft' || event.key === 'ArrowRight') && selection !== null) {
      setSelection(move_focus(selection, event.key === 'ArrowLeft' ? -1 : 1, words.length));
    } else return;
    event.preventDefault();
    event.stopPropagation();
  };
  const jumpToMatch = () => {
    const index = next_match(matches, selection);
    if (index === null) return;
    setSelection({ anchor: index, focus: index });
    seek((words[index] as TimedText).start);
    list.current?.querySelector(`[data-word="${index}"]`)?.scrollIntoView({ block: 'center' });
  };

  const find = (options: CleanupOptions) => cleanup_candidates(words, statuses, cuts, context.envelope ?? null, context, options);
  const remove = (candidates: readonly CutSuggestion[]) => {
    return apply(remove_candidates(cuts, candidates, make_cut_id), removed_text(candidates.length));
  };
  const status = envelope_status(envelope);

  return (
    <div className="flex min-h-0 flex-col gap-3" data-transcript-editor="">
      <SearchField
        value={query}
        onChange={setQuery}
        onEnter={jumpToMatch}
        count={query.trim() === '' ? null : found_text(matches.length)}
      />
      <div className="flex items-center justify-between gap-2">
        <span className="text-xs text-fg-subtle" data-selection-text="">
          {selection_text(selection)}
        </span>
        {selection !== null && onCreateClip !== undefined && (
          <Button size="xs" variant="ghost" onClick={() => onCreateClip(selection_range(words, selection))}>
            <Film />
            Create clip
          </Button>
        )}
      </div>
      <div className="flex gap-2">
        <Button size="sm" variant="primary" disabled={selection === null} onClick={deleteSelected}>
          <Trash2 />
          Delete words
        </Button>
        <Button size="sm" disabled={selection === null} onClick={restoreSelected}>
          <RotateCcw />
          Restore
        </Button>
      </div>
      {status !== null && <p className="text-xs text-fg-subtle" data-envelope-status={envelope.status}>{status}</p>}
      <div
        ref={list}
        tabIndex={0}
        role="listbox"
        aria-label="Transcript words"
        aria-multiselectable
        className={`${words.length > LONG_TRANSCRIPT_WORDS ? 'h-[min(52vh,520px)] [contain:strict]' : 'max-h-[min(52vh,520px)] min-h-24'} overflow-y-auto rounded-lg border border-line bg-surface p-3 outline-none focus-visible:ring-3 focus-visible:ring-ring`}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onPointerUp}
        onKeyDown={onKeyDown}
        data-word-list=""
      >
        {paragraphs.map(({ first, last, words: said }, paragraph) => (
          <Paragraph
            key={first}
            first={first}
            words={said}
            states={stateTexts[paragraph] ?? ''}
            selected={span === null || span[1] < first || span[0] > last ? null : [Math.max(first, span[0]), Math.min(last, span[1])]}
            matches={matchTexts[paragraph] ?? ''}
          />
        ))}
      </div>
      <TranscriptCleanup hasWordTimings find={find} remove={remove} />
    </div>
  );
}
