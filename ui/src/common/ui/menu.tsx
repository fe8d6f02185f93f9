import * as MenuPrimitive from '@radix-ui/react-dropdown-menu';
import { Check, ChevronRight } from 'lucide-react';
import { type ComponentProps, type ReactNode, useId } from 'react';
import { cn } from './cn';
import { usePortalContainer } from './portal_container';

/**
 * A drop-down menu: `<Menu><MenuTrigger asChild><Button/></MenuTrigger><MenuContent>…</MenuContent></Menu>`.
 * `Menu` takes Radix's `open`, `onOpenChange` and `modal` (false for a menu that leaves the rest of
 * the window usable while it is open).
 */
export const Menu = MenuPrimitive.Root;
export const MenuTrigger = MenuPrimitive.Trigger;
export const MenuGroup = MenuPrimitive.Group;

export type MenuContentProps = ComponentProps<typeof MenuPrimitive.Content> & {
  /**
   * The menu's name for screen readers, where no visible heading names it (Radix would name it
   * after its trigger).
   */
  readonly label?: string | undefined;
};

// The name of a menu without a visible heading, which its panel's aria-labelledby points at.
function HiddenName({ id, label }: { readonly id: string; readonly label: string | undefined }) {
  if (label === undefined) return null;
  return (
    <span id={id} hidden>
      {label}
    </span>
  );
}

/** The floating panel of a menu: 8 px below its trigger unless told otherwise, in a portal. */
export function MenuContent({ className, sideOffset = 8, collisionPadding = 8, label, children, ...props }: MenuContentProps) {
  const labelId = useId();
  const container = usePortalContainer();
  return (
    <MenuPrimitive.Portal container={container}>
      <MenuPrimitive.Content
        sideOffset={sideOffset}
        collisionPadding={collisionPadding}
        {...(label === undefined ? {} : { 'aria-labelledby': labelId })}
        className={cn(
          'z-50 min-w-48 overflow-hidden rounded-lg border border-line bg-surface p-1 text-sm text-fg shadow-menu',
          'animate-pop-in origin-(--radix-dropdown-menu-content-transform-origin)',
          className,
        )}
        {...props}
      >
        <HiddenName id={labelId} label={label} />
        {children}
      </MenuPrimitive.Content>
    </MenuPrimitive.Portal>
  );
}

export type MenuItemProps = ComponentProps<typeof MenuPrimitive.Item> & {
  /** A lucide icon element, drawn in a 16 px column before the label. */
  readonly icon?: ReactNode | undefined;
  /** Drawn at the end of the row (a shortcut hint, an external-link mark). */
  readonly trailing?: ReactNode | undefined;
  readonly tone?: 'default' | 'danger' | undefined;
};

/** One choice of a menu. Rich rows (a label with a line under it) pass their own children. */
export function MenuItem({ className, icon, trailing, tone = 'default', children, ...props }: MenuItemProps) {
  return (
    <MenuPrimitive.Item
      className={cn(
        'flex min-h-8 cursor-default items-center gap-2.5 rounded-sm px-2 py-1.5 outline-none select-none',
        // A disabled item keeps its pointer events so that its title (the reason) shows on hover.
        'data-highlighted:bg-surface-hover data-disabled:opacity-50',
        tone === 'danger' ? 'text-danger' : 'text-fg',
        '[&_svg]:size-4 [&_svg]:shrink-0',
        className,
      )}
      {...props}
    >
      {icon !== undefined && <span className={cn('flex', tone === 'danger' ? '' : 'text-fg-subtle')}>{icon}</span>}
      <span className="min-w-0 flex-1">{children}</span>
      {trailing !== undefined && <span className="ml-2 flex items-center text-fg-faint">{trailing}</span>}
    </MenuPrimitive.Item>
  );
}

/** A heading row inside a menu; not selectable. */
export function MenuLabel({ className, ...props }: ComponentProps<typeof MenuPrimitive.Label>) {
  return <MenuPrimitive.Label className={cn('px-2 py-1.5 text-xs font-medium text-fg-subtle', className)} {...props} />;
}

export function MenuSeparator({ className, ...props }: ComponentProps<typeof MenuPrimitive.Separator>) {
  return <MenuPrimitive.Separator className={cn('-mx-1 my-1 h-px bg-line', className)} {...props} />;
}

/** A set of radio rows, one chosen: `<MenuRadioGroup value onValueChange><MenuRadioItem value/>…`. */
export const MenuRadioGroup = MenuPrimitive.RadioGroup;

/** One choice of a radio group, ticked while it is the group's value. */
export function MenuRadioItem({ className, children, ...props }: ComponentProps<typeof MenuPrimitive.RadioItem>) {
  return (
    <MenuPrimitive.RadioItem
      className={cn(
        'relative flex min-h-8 cursor-default items-center gap-2.5 rounded-sm py-1.5 pr-2 pl-8 text-fg outline-none select-none',
        'data-highlighted:bg-surface-hover data-disabled:opacity-50',
        className,
      )}
      {...props}
    >
      <span className="absolute left-2 flex size-4 items-center justify-center">
        <MenuPrimitive.ItemIndicator>
          <Check className="size-4 text-primary" />
        </MenuPrimitive.ItemIndicator>
      </span>
      <span className="min-w-0 flex-1">{children}</span>
    </MenuPrimitive.RadioItem>
  );
}

/** A row that opens a nested menu to its side: `<MenuSub><MenuSubTrigger/><MenuSubContent/></MenuSub>`. */
export const MenuSub = MenuPrimitive.Sub;

export function MenuSubTrigger({
  className,
  icon,
  children,
  ...props
}: ComponentProps<typeof MenuPrimitive.SubTrigger> & { readonly icon?: ReactNode | undefined }) {
  return (
    <MenuPrimitive.SubTrigger
      className={cn(
        'flex min-h-8 cursor-default items-center gap-2.5 rounded-sm px-2 py-1.5 text-fg outline-none select-none',
        'data-highlighted:bg-surface-hover data-[state=open]:bg-surface-hover data-disabled:opacity-50 [&_svg]:size-4 [&_svg]:shrink-0',
        className,
      )}
      {...props}
    >
      {icon !== undefined && <span className="flex text-fg-subtle">{icon}</span>}
      <span className="min-w-0 flex-1">{children}</span>
      <ChevronRight className="ml-2 text-fg-faint" />
    </MenuPrimitive.SubTrigger>
  );
}

export function MenuSubContent({
  className,
  collisionPadding = 8,
  label,
  children,
  ...props
}: ComponentProps<typeof MenuPrimitive.SubContent> & { readonly label?: string | undefined }) {
  const labelId = useId();
  const container = usePortalContainer();
  return (
    <MenuPrimitive.Portal container={container}>
      <MenuPrimitive.SubContent
        collisionPadding={collisionPadding}
        {...(label === undefined ? {} : { 'aria-labelledby': labelId })}
        className={cn('z-50 min-w-48 overflow-hidden rounded-lg border border-line bg-surface p-1 text-sm text-fg shadow-menu animate-pop-in', className)}
        {...props}
      >
        <HiddenName id={labelId} label={label} />
        {children}
      </MenuPrimitive.SubContent>
    </MenuPrimitive.Portal>
  );
}
