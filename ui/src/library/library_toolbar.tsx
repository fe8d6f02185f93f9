import { ArrowDownUp, Globe, LayoutGrid, List } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../common/ui/button';
import { cn } from '../common/ui/cn';
import { Menu, MenuContent, MenuLabel, MenuRadioGroup, MenuRadioItem, MenuTrigger } from '../common/ui/menu';
import { type TabItem, Tabs } from '../common/ui/tabs';
import { Tooltip } from '../common/ui/tooltip';
import { LIBRARY_LOCATIONS, LIBRARY_SORTS, type LibraryLocation, type LibrarySort } from '../common/library_view/library_order';
import { LOCATION_LABELS, type LibraryLayout, type LibraryTab, SORT_LABELS } from './library_settings';

export interface LibraryToolbarProps {
  readonly tabs: readonly TabItem<LibraryTab>[];
  readonly tab: LibraryTab;
  readonly onTab: (tab: LibraryTab) => void;
  readonly location: LibraryLocation;
  readonly onLocation: (location: LibraryLocation) => void;
  readonly sort: LibrarySort;
  readonly onSort: (sort: LibrarySort) => void;
  readonly layout: LibraryLayout;
  readonly onLayout: (layout: LibraryLayout) => void;
}

function LayoutButton({ layout, current, onLayout }: { readonly layout: LibraryLayout; readonly current: LibraryLayout; readonly onLayout: (layout: LibraryLayout) => void }) {
  const label = layout === 'grid' ? 'Grid view' : 'List view';
  const Icon = layout === 'grid' ? LayoutGrid : List;
  const on = layout === current;
  return (
    <Tooltip content={label}>
      <Button
        variant="ghost"
        size="icon-xs"
        aria-label={label}
        aria-pressed={on}
        onClick={() => onLayout(layout)}
        className={cn(on && 'bg-surface text-fg shadow-xs hover:bg-surface')}
      >
        <Icon />
      </Button>
    </Tooltip>
  );
}

interface ChoiceMenuProps<Value extends string> {
  readonly name: string;
  readonly heading: string;
  readonly icon: ReactNode;
  readonly values: readonly Value[];
  readonly labels: Readonly<Record<Value, string>>;
  readonly value: Value;
  readonly onChange: (value: Value) => void;
}

// A button that shows the current choice and opens the radio list of all of them.
function ChoiceMenu<Value extends string>({ name, heading, icon, values, labels, value, onChange }: ChoiceMenuProps<Value>) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>
        <Button variant="ghost" size="xs" aria-label={name}>
          {icon}
          {labels[value]}
        </Button>
      </MenuTrigger>
      <MenuContent align="end" label={heading}>
        <MenuLabel>{heading}</MenuLabel>
        <MenuRadioGroup value={value} onValueChange={(next) => onChange(next as Value)}>
          {values.map((choice) => (
            <MenuRadioItem key={choice} value={choice}>
              {labels[choice]}
            </MenuRadioItem>
          ))}
        </MenuRadioGroup>
      </MenuContent>
    </Menu>
  );
}

/** The tabs of the library and, on their right, location, sort and layout. */
export function LibraryToolbar({ tabs, tab, onTab, location, onLocation, sort, onSort, layout, onLayout }: LibraryToolbarProps) {
  const showsLocation = tab !== 'sops' && tab !== 'media';
  const showsSort = tab === 'all' || tab === 'videos';
  return (
    <div className="flex items-end justify-between gap-4 border-b border-line">
      <Tabs label="Library content" tabs={tabs} value={tab} onChange={onTab} />
      <div className="flex items-center gap-1.5 pb-1.5">
        {showsLocation && (
          <ChoiceMenu name="Location" heading="Location" icon={<Globe />} values={LIBRARY_LOCATIONS} labels={LOCATION_LABELS} value={location} onChange={onLocation} />
        )}
        {showsSort && <ChoiceMenu name="Sort" heading="Sort by" icon={<ArrowDownUp />} values={LIBRARY_SORTS} labels={SORT_LABELS} value={sort} onChange={onSort} />}
        {tab !== 'media' && (
          <div className="ml-1 flex items-center gap-0.5 rounded-md bg-surface-sunken p-0.5">
            <LayoutButton layout="grid" current={layout} onLayout={onLayout} />
            <LayoutButton layout="list" current={layout} onLayout={onLayout} />
          </div>
        )}
      </div>
    </div>
  );
}
