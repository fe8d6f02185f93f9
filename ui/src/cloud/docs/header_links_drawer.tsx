import { ArrowDown, ArrowUp, Plus, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { check_header_link, check_header_links, HEADER_LINK_MESSAGES, header_link_limits } from '../../common/docs/header_links';
import type { HeaderLink } from '../../common/docs/help_centre';
import { Button } from '../../common/ui/button';
import { Drawer } from '../../common/ui/drawer';
import { Input } from '../../common/ui/field';

interface Row extends HeaderLink {
  readonly key: number;
  readonly problem: string | null;
}

/** "Header links": up to five links of the help centre's header, each checked as it is left. */
export function HeaderLinksDrawer({ links, onClose }: { readonly links: readonly HeaderLink[]; readonly onClose: () => void }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [rows, setRows] = useState<Row[]>(() => links.map((link, key) => ({ ...link, key, problem: null })));
  const [error, setError] = useState<string | null>(null);
  const update = (key: number, change: Partial<Row>) => setRows((list) => list.map((row) => (row.key === key ? { ...row, ...change } : row)));
  const test = (row: Row) => {
    const result = check_header_link(row);
    update(row.key, { problem: result.ok ? null : HEADER_LINK_MESSAGES[result.problem] });
  };
  const move = (from: number, to: number) =>
    setRows((list) => {
      if (from === to || to < 0 || to >= list.length) return list;
      const next = [...list];
      const [moved] = next.splice(from, 1);
      next.splice(to, 0, moved!);
      return next;
    });
  const [dragged, setDragged] = useState<number | null>(null);
  const save = async () => {
    const checked = check_header_links(rows);
    if (!checked.ok) return setError(checked.message);
    setError(null);
    const done = await runner.run(
      () => client.mutation('kb:saveHeaderLinks', { links: checked.links.map((link) => ({ label: link.label, url: link.url })) }).then(() => true),
      checked.links.length === 0 ? 'Header links removed' : 'Header links saved',
      () => 'The header links could not be saved.',
    );
    if (done === true) onClose();
  };
  return (
    <Drawer open onOpenChange={(open) => !open && onClose()} title="Header links" description="Add links to your help centre's header. Drag to change their order.">
      <div className="flex flex-col gap-4">
        {rows.length === 0 ? (
          <p className="rounded-lg border border-dashed border-line-strong px-4 py-6 text-center text-sm text-fg-subtle">No header links yet. Add one for your support form or website.</p>
        ) : (
          <ol className="flex flex-col gap-3">
            {rows.map((row, index) => (
              <li
                key={row.key}
                draggable
                onDragStart={() => setDragged(index)}
                onDragOver={(event) => dragged !== null && event.preventDefault()}
                onDrop={() => {
                  if (dragged !== null) move(dragged, index);
                  setDragged(null);
                }}
                onDragEnd={() => setDragged(null)}
                className="flex cursor-grab flex-col gap-2 rounded-lg border border-line bg-surface p-3"
                data-header-link={index}
              >
                <div className="flex items-center gap-2">
                  <Input aria-label="Link text" placeholder="Link text" maxLength={header_link_limits.label + 10} value={row.label} onChange={(event) => update(row.key, { label: event.target.value })} onBlur={() => test(row)} />
                  <Button size="icon-sm" variant="ghost" aria-label="Move up" disabled={index === 0} onClick={() => move(index, index - 1)}>
                    <ArrowUp />
                  </Button>
                  <Button size="icon-sm" variant="ghost" aria-label="Move down" disabled={index === rows.length - 1} onClick={() => move(index, index + 1)}>
                    <ArrowDown />
                  </Button>
                  <Button size="icon-sm" variant="ghost" aria-label="Delete link" onClick={() => setRows((list) => list.filter((r) => r.key !== row.key))}>
                    <Trash2 />
                  </Button>
                </div>
                <Input aria-label="Address" placeholder="https://example.com/support" value={row.url} onChange={(event) => update(row.key, { url: event.target.value })} onBlur={() => test(row)} />
                {row.problem !== null && <p className="text-xs text-danger">{row.problem}</p>}
              </li>
            ))}
          </ol>
        )}
        <div className="flex items-center justify-between">
          <Button size="sm" disabled={rows.length >= header_link_limits.links} onClick={() => setRows((list) => [...list, { key: Math.max(-1, ...list.map((r) => r.key)) + 1, label: '', url: '', problem: null }])}>
            <Plus />
            Add link
          </Button>
          <span className="text-xs text-fg-subtle">
            {rows.length} of {header_link_limits.links} links
          </span>
        </div>
        <p className="text-xs text-fg-subtle">Links must start with https:// (or mailto: for email). They open in a new tab.</p>
        {error !== null && <p className="text-sm text-danger">{error}</p>}
        <div className="flex justify-end">
          <Button variant="primary" disabled={runner.busy} onClick={() => void save()}>
            Save links
          </Button>
        </div>
      </div>
    </Drawer>
  );
}
