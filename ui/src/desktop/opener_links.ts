/** The schemes whose links go to the desktop's default application instead of this window. */
const EXTERNAL_SCHEMES: ReadonlySet<string> = new Set(['http:', 'https:', 'mailto:', 'tel:']);

/** What the opener looks at in a click on a link. */
export interface LinkClick {
  readonly button: number;
  readonly ctrlKey: boolean;
  readonly shiftKey: boolean;
  readonly metaKey: boolean;
  readonly altKey: boolean;
  readonly defaultPrevented: boolean;
  /** The link's target attribute, "" when it has none. */
  readonly target: string;
  /** The link's resolved address. */
  readonly href: string;
}

/**
 * Whether the click belongs to the desktop's default application: a primary-button click that the
 * page did not handle, with neither Super nor Alt held, on a link that opens a new view
 * (target "_blank") or with Ctrl or Shift held, when its scheme is http, https, mailto or tel.
 */
export function is_external_link_click(click: LinkClick): boolean {
  if (click.button !== 0 || click.metaKey || click.altKey || click.defaultPrevented) return false;
  if (click.target !== '_blank' && !click.ctrlKey && !click.shiftKey) return false;
  let scheme: string;
  try {
    scheme = new URL(click.href).protocol;
  } catch {
    return false;
  }
  return EXTERNAL_SCHEMES.has(scheme);
}

/**
 * The opener's page script: such clicks anywhere in the page go to `openUrl` instead of this window.
 * Listens after the page's own handlers (bubbling, on the window), so a page that handles a click
 * keeps it. Returns the removal.
 */
export function install_opener_links(target: Window, openUrl: (url: string) => Promise<void>): () => void {
  const onClick = (event: MouseEvent): void => {
    const link = event.composedPath().find((node): node is HTMLAnchorElement => node instanceof HTMLAnchorElement);
    if (link === undefined || link.href === '') return;
    const click: LinkClick = {
      button: event.button,
      ctrlKey: event.ctrlKey,
      shiftKey: event.shiftKey,
      metaKey: event.metaKey,
      altKey: event.altKey,
      defaultPrevented: event.defaultPrevented,
      target: link.target,
      href: link.href,
    };
    if (!is_external_link_click(click)) return;
    event.preventDefault();
    // The shell refuses addresses outside its patterns itself; a refusal leaves nothing to do here.
    openUrl(link.href).catch(() => undefined);
  };
  target.addEventListener('click', onClick);
  return () => target.removeEventListener('click', onClick);
}
