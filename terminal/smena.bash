# bash completion for smena
_smena() {
    local cur=${COMP_WORDS[COMP_CWORD]} option=${COMP_WORDS[COMP_CWORD-1]} attached=
    COMPREPLY=()
    # "--date=завтра" arrives as three words: the option, "=" and the value.
    if [[ $option == = && $COMP_CWORD -ge 2 ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
        attached=1
    fi
    local IFS=$'\n'
    case $option in
        -d | --date | --from | --to)
            mapfile -t COMPREPLY < <(compgen -W $'сегодня\nзавтра\nвчера' -- "$cur")
            return ;;
        -s | --schedule)
            # Slot numbers: names may hold spaces and quotes.
            mapfile -t COMPREPLY < <(compgen -W "$(smena --list 2>/dev/null | awk '{ print $1 }')" -- "$cur")
            return ;;
        --store)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return ;;
        --color)
            if [[ -n $attached ]]; then
                mapfile -t COMPREPLY < <(compgen -W $'always\nnever\nauto' -- "$cur")
                return
            fi ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W $'-1\n-3\n-y\n--year\n-s\n--schedule=\n-l\n--list\n-d\n--date=\n--hours\n--from=\n--to=\n--all\n--chart\n--json\n--store=\n--color\n--color=\n--help\n--version' -- "$cur")
        [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace
    fi
}
complete -F _smena smena
