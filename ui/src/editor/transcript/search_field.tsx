import { Search } from 'lucide-react';
import { Input } from '../../common/ui/field';
import { SEARCH_PLACEHOLDER } from './transcript_texts';

export interface SearchFieldProps {
  readonly value: string;
  readonly onChange: (value: string) => void;
  readonly onEnter?: () => void;
  /** What the search found, shown at the field's end. */
  readonly count?: string | null;
}

/** The transcript's search field. */
export function SearchField({ value, onChange, onEnter, count = null }: SearchFieldProps) {
  return (
    <div className="relative">
      <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-fg-subtle" aria-hidden />
      <Input
        type="search"
        className="pr-20 pl-8"
        placeholder={SEARCH_PLACEHOLDER}
        aria-label="Search transcript"
        value={value}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || onEnter === undefined) return;
          event.preventDefault();
          onEnter();
        }}
      />
      {count !== null && <span className="absolute top-1/2 right-2.5 -translate-y-1/2 text-xs text-fg-subtle tabular-nums">{count}</span>}
    </div>
  );
}
