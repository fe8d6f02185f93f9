import { useMemo, useRef, useState } from 'react';
import type { TimedText } from '../../edit_model/transcript/transcript_view';
import { search_text } from '../../edit_model/transcript/word_editing';
import { clock_text } from '../preview/time_text';
import { SearchField } from './search_field';
import { NO_MATCHES } from './transcript_texts';
import { useSpokenWord } from './use_spoken_word';

const never = () => false;

/** The transcript as its segments: search them, press one to go to it; the spoken one is marked. */
export function SegmentList({ segments, playheadMs, seek }: { readonly segments: readonly TimedText[]; readonly playheadMs: () => number; readonly seek: (ms: number) => void }) {
  const [query, setQuery] = useState('');
  const list = useRef<HTMLOListElement>(null);
  useSpokenWord(list, segments, playheadMs, never, 'data-segment');
  const shown = useMemo(() => {
    const wanted = query.trim().toLowerCase();
    const plain = search_text(query);
    return segments
      .map((segment, index) => ({ segment, index }))
      .filter(({ segment }) => wanted === '' || segment.text.toLowerCase().includes(wanted) || (plain !== '' && search_text(segment.text).includes(plain)));
  }, [segments, query]);
  return (
    <div className="flex min-h-0 flex-col gap-3" data-segment-list="">
      <SearchField value={query} onChange={setQuery} />
      {shown.length === 0 ? (
        <p className="text-sm text-fg-subtle">{NO_MATCHES}</p>
      ) : (
        <ol ref={list} className="flex max-h-[min(60vh,600px)] flex-col gap-0.5 overflow-y-auto">
          {shown.map(({ segment, index }) => (
            <li key={index}>
              <button
                type="button"
                data-segment={index}
                className="flex w-full gap-3 rounded-md px-2 py-1.5 text-left text-sm text-fg hover:bg-surface-sunken data-current:bg-primary-soft data-current:text-primary-soft-fg"
                onClick={() => seek(segment.start)}
              >
                <span className="shrink-0 pt-0.5 font-mono text-[11px] text-fg-subtle tabular-nums">{clock_text(segment.start)}</span>
                <span>{segment.text}</span>
              </button>
            </li>
          ))}
        </ol>
      )}
    </div>
  );
}
