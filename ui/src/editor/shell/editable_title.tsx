import { useState } from 'react';
import { cn } from '../../common/ui/cn';
import { NameField } from './name_field';

const MAX_TITLE_CHARS = 200;

/** The recording's title; a click turns it into a field, Enter or leaving it renames. */
export function EditableTitle({ title, onRename }: { readonly title: string; readonly onRename: (title: string) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  const commit = () => {
    const next = draft?.trim() ?? '';
    setDraft(null);
    if (next !== '' && next !== title) onRename(next);
  };
  if (draft !== null) {
    return (
      <NameField
        label="Title"
        value={draft}
        maxLength={MAX_TITLE_CHARS}
        onChange={setDraft}
        onCommit={commit}
        onCancel={() => setDraft(null)}
        className="h-8 w-80 rounded-sm border border-primary bg-surface px-2 text-base font-semibold text-fg outline-none"
      />
    );
  }
  return (
    <button
      type="button"
      title="Rename"
      onClick={() => setDraft(title)}
      className={cn('min-w-0 truncate rounded-sm px-1.5 py-0.5 text-left text-base font-semibold text-fg hover:bg-surface-hover')}
      data-editor-title
    >
      {title}
    </button>
  );
}
