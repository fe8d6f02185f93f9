import { guide_limits } from '../../common/guide/guide_limits';
import { cn } from '../../common/ui/cn';
import { Select } from '../../common/ui/select';
import { BlockControls, type BlockCardProps } from './block_controls';
import { EditableText } from './editable_text';

const LEVEL_OPTIONS = [
  { value: '1', label: 'Section' },
  { value: '2', label: 'Subsection' },
];

/** A section (level 1) or subsection (level 2) heading between the steps; its text and level edited in place. */
export function HeaderCard({ block, place, change }: BlockCardProps<'header'>) {
  return (
    <li className="flex items-center gap-3 px-5 pt-2" data-block-id={block.id} data-block-kind="header" data-level={block.level}>
      <div className="min-w-0 flex-1">
        <EditableText
          value={block.text}
          label="Header text"
          maxLength={guide_limits.headerText}
          className={cn('font-semibold text-fg', block.level === 1 ? 'text-xl' : 'text-lg')}
          onCommit={(text) => change({ text })}
        />
      </div>
      <BlockControls place={place} removeLabel="Delete header">
        <Select
          aria-label="Header level"
          options={LEVEL_OPTIONS}
          value={String(block.level)}
          className="h-7 w-32 text-xs"
          onValueChange={(level) => change({ level: level === '2' ? 2 : 1 })}
        />
      </BlockControls>
    </li>
  );
}
